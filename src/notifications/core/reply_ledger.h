// Tells the engine's answers to this session's requests from those still owed to an earlier one.
//
// Data answers carry nothing of the request that they answer, but the engine answers every request once and in the
// order in which it came. So the requests that are still unanswered when a session ends are counted for each channel,
// and that many answers on the channel are dropped before any is taken again. While a session is being ended, no
// request goes out at all: nobody would take its answer. Nor does one from a thread that works for a session before
// the one under way (applet/generation.h), such as the poll of an ended session that had not yet seen its stop when
// the next began: its answer would be taken for the new session's. Thread-safe.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "applet/generation.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {

class ReplyLedger {
public:
    // Counts a request whose answer will come on `channel`. False, counting nothing, from the end of a session until
    // the next begins, and on a thread that works for an earlier session than the one under way: the request must
    // then not be sent.
    bool expect(const std::string& channel);
    // Takes an answer that came on `channel`, or drops it if it belongs to an earlier session. `take` runs only for an
    // answer that is taken, under this ledger's lock, which makes it one step with the count: it may take no lock
    // but a leaf that is never held while this one is taken.
    bool accept(const std::string& channel, const std::function<void()>& take = {});

    // What is still unanswered now belongs to an earlier session.
    void endSession();
    void beginSession();

private:
    struct Counts {
        int outstanding = 0;    // asked in this session
        int owedToEarlier = 0;  // come before any answer of this session
    };

    TavikUtils::Mutex m_lock;  // a leaf; guards all that follows
    std::map<std::string, Counts> m_channels;
    bool m_bBetweenSessions = false;
    generation::Generation m_session = 0;  // the generation under way when the session began
};

}  // namespace RoriZazurOZ
