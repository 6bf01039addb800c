// The session work that the host's messages have left and that no thread has taken up yet, one step for each message.
//
// A host may send session messages faster than they are handled, from any number of threads, so a step that a later
// one makes moot is dropped as the later one is left, and what waits stays bounded whatever comes: at most one step of
// each kind, besides those that a `finalize` holds (below). A later step stands for those that it drops. Which step
// makes which moot follows from what each does:
//   - a load is moot after any later step, each of which resets the session or loads it anew;
//   - a stop (a shut-down, or `finalize`) after a later stop or sign-out, each of which does all that a stop does;
//   - a sign-in after a later sign-in or sign-out, which reset the session again and register anew;
//   - a sign-out, and the retry after a network error, only after a later one of their own kind, since they change
//     the preferences, the header or the badge in ways that the other steps do not.
// What each message says of the view and the user (the flags that a step reads) is recorded as it comes, by the
// handler, so a dropped step loses none of it. The steps that remain run in the order in which their messages came.
//
// Steps that a `finalize` must run are held: none that was left before the hold is dropped after it, so that what the
// hold waits for cannot move on for as long as other threads go on leaving steps.
//
// Thread-safe. Its lock is a leaf, never held while a step runs.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "utils/held_locks.h"

namespace RoriZazurOZ {

enum class SessionStep : std::uint8_t {
    Load,     // the view's document is ready: load if a user is signed in
    SignIn,   // reset for the user who signed in, register, and load if the panel loads without its view
    SignOut,  // forget the user's session and clear the view
    Stop,     // a shut-down, `finalize` or the end of the process
    Retry,    // the retry after a network error: reset what the view shows
};

struct LeftStep {
    SessionStep step;
    // For a sign-in: whether a user was signed in before the earliest sign-in that this one stands for.
    bool bWasSignedIn = false;
    std::uint64_t number = 0;  // in the order of the messages
    // The lowest number among the steps that this one stands for, its own among them.
    std::uint64_t firstNumber = 0;
};

class SessionWork {
public:
    // Leaves a step for the message that has just come, after `record` has noted what the message says; for a sign-in,
    // `record` returns whether a user was signed in before, and false otherwise. It runs under this object's lock, so
    // that the notes are taken in the order of the steps, and must not call the host. Returns the step's number.
    template <typename Record>
    std::uint64_t leave(SessionStep step, Record record) {
        const TavikUtils::Hold lock(m_lock);
        LeftStep left{.step = step, .bWasSignedIn = record()};
        return add(left);
    }

    // The oldest step, for the caller to run, if it stands for a message numbered below `limit`. Since the steps that
    // stand for earlier messages can only merge, a thread that takes steps below a fixed limit takes a few at most.
    std::optional<LeftStep> take(std::uint64_t limit = UINT64_MAX);
    // Whether `take` would give a step.
    bool canTake(std::uint64_t limit = UINT64_MAX) const;
    bool empty() const;
    // The number that the next step will get.
    std::uint64_t nextNumber() const;

    // From now until the matching `release`, no step numbered at or below `number` is dropped, so they stay the oldest,
    // in order. Holds may overlap.
    void hold(std::uint64_t number);
    void release();
    // While something is held, the limit for `take` that leaves the steps after the hold; otherwise none.
    std::uint64_t heldLimit() const;

private:
    // Needs m_lock.
    std::uint64_t add(LeftStep step);
    static bool makesMoot(SessionStep later, SessionStep earlier);

    mutable TavikUtils::Mutex m_lock;  // a leaf
    std::deque<LeftStep> m_steps;      // guarded by m_lock; oldest first, at most one of each kind
    std::uint64_t m_nextNumber = 1;    // guarded by m_lock
    std::uint64_t m_heldUpTo = 0;      // guarded by m_lock; 0 while nothing is held
    int m_holds = 0;                   // guarded by m_lock
};

}  // namespace RoriZazurOZ
