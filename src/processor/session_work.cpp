#include "processor/session_work.h"

#include <algorithm>

namespace RoriZazurOZ {

bool SessionWork::makesMoot(SessionStep later, SessionStep earlier) {
    switch (earlier) {
        case SessionStep::Load:
            return true;
        case SessionStep::Stop:
            return later == SessionStep::Stop || later == SessionStep::SignOut;
        case SessionStep::SignIn:
            return later == SessionStep::SignIn || later == SessionStep::SignOut;
        case SessionStep::SignOut:
        case SessionStep::Retry:
            return later == earlier;
    }
    return false;
}

std::uint64_t SessionWork::add(LeftStep step) {
    step.number = m_nextNumber++;
    step.firstNumber = step.number;
    std::erase_if(m_steps, [&](const LeftStep& earlier) {
        if ((m_holds > 0 && earlier.firstNumber <= m_heldUpTo) || !makesMoot(step.step, earlier.step)) {
            return false;
        }
        step.firstNumber = std::min(step.firstNumber, earlier.firstNumber);
        if (step.step == SessionStep::SignIn && earlier.step == SessionStep::SignIn) {
            step.bWasSignedIn = earlier.bWasSignedIn;
        }
        return true;
    });
    m_steps.push_back(step);
    return step.number;
}

std::optional<LeftStep> SessionWork::take(std::uint64_t limit) {
    const TavikUtils::Hold lock(m_lock);
    if (m_steps.empty() || m_steps.front().firstNumber >= limit) {
        return std::nullopt;
    }
    LeftStep step = m_steps.front();
    m_steps.pop_front();
    return step;
}

bool SessionWork::canTake(std::uint64_t limit) const {
    const TavikUtils::Hold lock(m_lock);
    return !m_steps.empty() && m_steps.front().firstNumber < limit;
}

bool SessionWork::empty() const {
    const TavikUtils::Hold lock(m_lock);
    return m_steps.empty();
}

std::uint64_t SessionWork::nextNumber() const {
    const TavikUtils::Hold lock(m_lock);
    return m_nextNumber;
}

std::uint64_t SessionWork::heldLimit() const {
    const TavikUtils::Hold lock(m_lock);
    return m_holds > 0 ? m_heldUpTo + 1 : UINT64_MAX;
}

void SessionWork::hold(std::uint64_t number) {
    const TavikUtils::Hold lock(m_lock);
    ++m_holds;
    m_heldUpTo = std::max(m_heldUpTo, number);
}

void SessionWork::release() {
    const TavikUtils::Hold lock(m_lock);
    if (--m_holds == 0) {
        m_heldUpTo = 0;
    }
}

}  // namespace RoriZazurOZ
