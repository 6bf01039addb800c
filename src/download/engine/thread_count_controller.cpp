/*
 * Turns a series of byte totals into advice to add readers, drop some or keep the count. sample
 * feeds the throughput into one window and that window's mean into a second one, which shows how
 * steady the throughput is. decide looks at the write backlog first and otherwise lets
 * judgeThroughput compare the mean with that of the last judgement and look up the next step in
 * kStates. Nothing here locks, so calls must not overlap.
 */
#include "download/engine/thread_count_controller.h"

#include <algorithm>
#include <numeric>

#include "download/engine/engine_log.h"

namespace brakk {
namespace {

using enum ThreadControlDecision;

constexpr std::uint64_t kBytesPerKilobyte = 1000;
constexpr std::size_t kMaxQueuedWrites = 500;
constexpr std::uint32_t kStableDecisionsBeforeProbe = 2;
constexpr double kSteadyDeviation = 0.1;
constexpr double kNoticeableChange = 0.1;
constexpr double kNoticeableChangeAfterProbe = 0.05;

enum Trend { kRising, kFalling, kLevel, kTrendCount };
constexpr std::string_view kTrendNames[kTrendCount] = {"Positive Divergence", "negative Divergence",
                                                       "Equal Divergence"};

// The two differ after some probes: a fall in PROBE_DAMP gives EXCITE to take the step back, but
// the state goes to NOP.
struct Move {
    ThreadControlDecision nextState;
    ThreadControlDecision decision;
};

struct StateRow {
    std::string_view name;
    Move onTrend[kTrendCount];
};

// In the order of ThreadControlDecision.
constexpr StateRow kStates[] = {
    {"DAMP", {{DAMP, DAMP}, {EXCITE, EXCITE}, {DAMP, DAMP}}},
    {"NOP", {{EXCITE, EXCITE}, {DAMP, DAMP}, {NOP, NOP}}},
    {"EXCITE", {{EXCITE, EXCITE}, {DAMP, DAMP}, {NOP, NOP}}},
    {"PROBE_EXCITE", {{EXCITE, EXCITE}, {NOP, DAMP}, {NOP, DAMP}}},
    {"PROBE_DAMP", {{DAMP, DAMP}, {NOP, EXCITE}, {DAMP, DAMP}}},
};

// A value outside the table is treated as NOP.
const StateRow& rowOf(ThreadControlDecision state) {
    const auto index = static_cast<std::size_t>(state);
    return kStates[index < std::size(kStates) ? index : static_cast<std::size_t>(NOP)];
}

std::uint64_t fraction(double factor, std::uint64_t value) {
    return static_cast<std::uint64_t>(factor * static_cast<double>(value));
}

}  // namespace

// Until the window is full it divides by the values added so far; the clamp to 1 keeps an empty
// window from dividing by zero.
std::uint64_t ThreadCountController::Window::average(std::uint64_t sum) const {
    return sum / std::clamp<std::size_t>(m_count, 1, m_values.size());
}

std::uint64_t ThreadCountController::Window::mean() const {
    return average(std::reduce(m_values.begin(), m_values.end()));
}

// The mean of the squares less the square of the mean: 10 and 20 give 250 - 225 = 25. Rounding
// down cannot make the difference negative, which matters since it is unsigned.
std::uint64_t ThreadCountController::Window::variance() const {
    const auto squares = std::inner_product(m_values.begin(), m_values.end(), m_values.begin(), std::uint64_t{0});
    return average(squares) - mean() * mean();
}

// The first call has nothing to compare with and adds a 0, as does a call whose time has not moved
// on. The byte total must not fall between readings, since the difference is unsigned.
void ThreadCountController::sample(std::chrono::seconds now, std::uint64_t bytesReceived) {
    std::uint64_t throughput = 0;
    if (!m_lastReading) {
        m_lastReading = {now, bytesReceived};
    } else if (now > m_lastReading->time) {
        // 5,000,000 bytes more after 2 seconds make 2500 KB/s.
        throughput = (bytesReceived - m_lastReading->bytes) / (now - m_lastReading->time).count() / kBytesPerKilobyte;
        m_lastReading = {now, bytesReceived};
    }
    m_samples.add(throughput);
    m_means.add(m_samples.mean());
}

std::optional<ThreadControlDecision> ThreadCountController::decide(std::size_t queuedWrites) {
    // More readers cannot help while the disk is what holds the download up.
    m_backlogVerdict = queuedWrites > kMaxQueuedWrites ? DAMP : NOP;
    // A backlog overrides the throughput and leaves m_previousMean as it was, so the next
    // judgement compares with the last one made without a backlog.
    if (m_backlogVerdict == DAMP) {
        m_state = DAMP;
        m_bDecisionValid = true;
        return DAMP;
    }
    const auto decision = judgeThroughput();
    m_bDecisionValid = decision.has_value();
    return decision;
}

std::optional<ThreadControlDecision> ThreadCountController::judgeThroughput() {
    const std::uint64_t tolerance = fraction(kSteadyDeviation, m_means.mean());
    // Compares squares to avoid a root: at a mean of 1000 the tolerance is 100, and a variance
    // above 10000 gives no decision.
    if (m_means.variance() > tolerance * tolerance) {
        return std::nullopt;
    }

    const bool probing = m_state == PROBE_EXCITE || m_state == PROBE_DAMP;
    // A probe is a single step, so a smaller change counts. From 2000 to 2150 is level with the
    // usual margin of 200, but rising with the margin of 100 after a probe.
    const std::uint64_t margin = fraction(probing ? kNoticeableChangeAfterProbe : kNoticeableChange, m_previousMean);
    const std::uint64_t mean = m_samples.mean();
    // The margin is added to the mean and not taken from m_previousMean, so nothing can wrap below
    // zero.
    const Trend trend = mean > m_previousMean + margin ? kRising : mean + margin < m_previousMean ? kFalling : kLevel;

    // Only level results in NOP count. From EXCITE, the first level result leads to NOP, the
    // second makes the count 1, and the third makes it 2 and sets off a probe.
    if (m_state == NOP && trend == kLevel) {
        getEngineLogger().trace("the stability count is %d", ++m_stabilityCount);
    } else {
        m_stabilityCount = 0;
    }
    auto [nextState, decision] = rowOf(m_state).onTrend[trend];
    m_state = nextState;
    if (m_stabilityCount >= kStableDecisionsBeforeProbe) {
        decision = probe();
    }

    m_description = kTrendNames[trend];
    m_previousMean = mean;
    m_judgedState = m_state;
    return decision;
}

// Probes alternate in direction. m_lastProbe starts as PROBE_EXCITE, so the first one damps.
ThreadControlDecision ThreadCountController::probe() {
    const bool damp = m_lastProbe == PROBE_EXCITE;
    getEngineLogger().trace("probe %s the system - %d", damp ? "damping" : "exciting", m_stabilityCount);
    m_state = m_lastProbe = damp ? PROBE_DAMP : PROBE_EXCITE;
    m_stabilityCount = 0;
    return damp ? DAMP : EXCITE;
}

ThreadControlReport ThreadCountController::report() const {
    return {.windowMean = m_samples.mean(),
            .previousMean = m_previousMean,
            .variance = m_means.variance(),
            .state = getStateName(m_judgedState),
            .secondVerdict = getStateName(NOP),
            .backlogVerdict = getStateName(m_backlogVerdict),
            .description = m_description,
            .decisionValid = m_bDecisionValid};
}

// The names are literals in a static table, so the views in a report stay valid.
std::string_view ThreadCountController::getStateName(ThreadControlDecision state) {
    return rowOf(state).name;
}

}  // namespace brakk
