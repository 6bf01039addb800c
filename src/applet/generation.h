// Which session each thread works for, so that nothing of a session that has ended is shown to the user.
//
// A session is known by its generation, a number that each reset advances. A thread of the host takes the current
// generation when it enters the module (Scope), and session work moves on to the current one when it begins a piece
// (adoptCurrent); a thread of the module takes the generation of the session that starts it, read before the start
// checks that the session runs. The thread that runs a reset moves on to the new generation, so that what the reset
// sends itself belongs to what follows. The gateway drops a message of an ended generation to a receiver that shows
// what it gets (setShownBy), whether it was queued or not; messages to the host's services always go. Thread-safe.
#pragma once

#include <cstdint>
#include <limits>

#include "applet/message_object.h"

namespace RoriZazurOZ::generation {

using Generation = std::uint64_t;

// One that never ends, for what a reset sends to clear what the ended session showed: it must reach the view even when
// the next reset comes before it has gone out, and it is queued before anything of the next session.
inline constexpr Generation kLasting = std::numeric_limits<Generation>::max();

Generation current();
// The calling thread's, or the current one for a thread that has none.
Generation ofThisThread();
// Ends the current generation. The calling thread, if it has one, works for the new one.
void advance();
// Has the calling thread, if it has one, work for the current generation.
void adoptCurrent();

// Whether `message` goes to a receiver that shows it to the user. Set once, before anything is sent.
using ShownBy = bool (*)(const MessageObject& message);
void setShownBy(ShownBy shownBy);
// Whether `message`, sent for `generation`, is one to drop: shown, of a generation that has ended.
bool isStale(const MessageObject& message, Generation generation);

// The calling thread works for `generation` while this lives; the one it had before comes back afterwards.
class Scope {
public:
    explicit Scope(Generation generation);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const Generation m_outer;
};

}  // namespace RoriZazurOZ::generation
