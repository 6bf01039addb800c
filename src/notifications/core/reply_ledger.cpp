#include "notifications/core/reply_ledger.h"

#include "utils/held_locks.h"

namespace RoriZazurOZ {

bool ReplyLedger::expect(const std::string& channel) {
    const TavikUtils::Hold lock(m_lock);
    if (m_bBetweenSessions || generation::ofThisThread() < m_session) {
        return false;
    }
    ++m_channels[channel].outstanding;
    return true;
}

bool ReplyLedger::accept(const std::string& channel, const std::function<void()>& take) {
    const TavikUtils::Hold lock(m_lock);
    Counts& counts = m_channels[channel];
    if (counts.owedToEarlier > 0) {
        --counts.owedToEarlier;
        return false;
    }
    // An answer that nobody asked for, such as one that a host sends by itself, is taken and owes nothing.
    if (counts.outstanding > 0) {
        --counts.outstanding;
    }
    if (take) {
        take();
    }
    return true;
}

void ReplyLedger::endSession() {
    const TavikUtils::Hold lock(m_lock);
    for (auto& [channel, counts] : m_channels) {
        counts.owedToEarlier += counts.outstanding;
        counts.outstanding = 0;
    }
    m_bBetweenSessions = true;
}

void ReplyLedger::beginSession() {
    const TavikUtils::Hold lock(m_lock);
    m_bBetweenSessions = false;
    m_session = generation::current();
}

}  // namespace RoriZazurOZ
