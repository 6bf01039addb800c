#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brakk {

// A decision is one of the first three. The probes occur only as the controller's state.
enum class ThreadControlDecision { DAMP = 0, NOP = 1, EXCITE = 2, PROBE_EXCITE = 3, PROBE_DAMP = 4 };

struct ThreadControlReport {
    std::uint64_t windowMean = 0;  // KB/s
    std::uint64_t previousMean = 0;
    std::uint64_t variance = 0;
    std::string_view state;
    std::string_view secondVerdict;
    std::string_view backlogVerdict;
    std::string_view description;
    bool decisionValid = false;
};

// Climbs towards the thread count with the best throughput: it goes on in a direction that pays, turns back from one
// that costs, and tries a step now and then when nothing moves. It only computes; the caller feeds it and acts.
class ThreadCountController {
public:
    // Once a second, with the total of bytes received so far.
    void sample(std::chrono::seconds now, std::uint64_t bytesReceived);
    // Nothing while the throughput is too unsteady to judge.
    std::optional<ThreadControlDecision> decide(std::size_t queuedWrites);
    // For a caller that could not carry a decision out.
    void setState(ThreadControlDecision state) { m_state = state; }

    ThreadControlReport report() const;
    static std::string_view getStateName(ThreadControlDecision state);

private:
    // The last eight values, or as many as there have been.
    class Window {
    public:
        void add(std::uint64_t value) { m_values[m_count++ % m_values.size()] = value; }
        std::uint64_t mean() const;
        std::uint64_t variance() const;

    private:
        std::uint64_t average(std::uint64_t sum) const;

        std::array<std::uint64_t, 8> m_values{};
        std::size_t m_count = 0;
    };

    struct Reading {
        std::chrono::seconds time;
        std::uint64_t bytes;
    };

    std::optional<ThreadControlDecision> judgeThroughput();
    ThreadControlDecision probe();

    Window m_samples;
    Window m_means;  // of m_samples
    std::optional<Reading> m_lastReading;
    std::uint64_t m_previousMean = 0;
    std::uint32_t m_stabilityCount = 0;
    ThreadControlDecision m_state = ThreadControlDecision::EXCITE;
    ThreadControlDecision m_lastProbe = ThreadControlDecision::PROBE_EXCITE;

    // Kept only to be reported.
    ThreadControlDecision m_judgedState = ThreadControlDecision::NOP;
    ThreadControlDecision m_backlogVerdict = ThreadControlDecision::NOP;
    std::string_view m_description;
    bool m_bDecisionValid = false;
};

}  // namespace brakk
