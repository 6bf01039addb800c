// panel-bench: measures the module against its speed and memory targets, with the stand-in host answering at once.
// The module's state outlasts `finalize`, so each measurement runs in a process of its own.

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "bench/panel_measurements.h"
#include "host/module.h"

namespace {

using namespace bench;

// Runs the measurements one after another in forked children and prints each result beside its
// target and verdict. A child hands its figures back through shared memory or, for the rounds,
// replaces itself with this same program, which prints the row and answers with its exit status.
// The plan sets how often things are repeated and whether a miss counts, and the results of the
// rows are combined into the exit status. If a child that owes figures fails, the parent throws
// and the run ends.
constexpr int kUsageError = 2;
constexpr const char* kUsage = R"(Usage: panel-bench [--short] [MODULE]

Measures the module (default: the one beside this program) for about a minute.
The exit status is 1 if it misses a target.

--short  measures the same, fewer times, in a few seconds, and judges no target:
         the exit status is 0 once every measurement has finished.
)";
constexpr size_t kLongestCell = 80;

constexpr int kSmallDocument = 1000;
constexpr int kLargeDocument = 10000;

// How many times each measurement is made, and whether its figures are judged against the targets.
struct Plan {
    int repeats = 5;
    int singleNotifications = 1000;
    int rounds = 50;
    bool bJudged = true;
};
constexpr Plan kFullPlan{};
constexpr Plan kShortPlan{.repeats = 1, .singleNotifications = 100, .rounds = 5, .bJudged = false};
constexpr const char* kShortOption = "--short";

constexpr double kInitializeTargetMs = 10;
constexpr double kLatencyTargetMs = 1;
constexpr double kLargeDocumentTargetMs = 2000;
// The larger document holds ten times as many notifications, so a steady cost per notification
// gives a factor near 10; a quadratic step would push it towards 100.
constexpr double kGrowthTarget = 12;
constexpr double kHeldTargetKiB = 8;
constexpr double kHeapNoiseKiB = 16;

// The allocator counts its arenas, and the freed blocks that each thread keeps at hand, as in use. Over the rounds that
// looks like a leak, and it can be turned off only as a program starts, so this one starts itself again for them.
constexpr const char* kExactHeap = "glibc.malloc.tcache_count=0:glibc.malloc.arena_max=1";
constexpr const char* kRoundsOption = "--rounds-only";  // ROUNDS JUDGED MODULE

// Whether a child process that calls `work` ends with success.
template <typename Work>
bool succeedsInChild(Work work) {
    // Text still in the buffer would be copied into the child by `fork` and printed a second time
    // when the child exits.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        work();
        // The child has to end here, or it would return into the parent's code and go on with the
        // remaining measurements.
        std::exit(EXIT_SUCCESS);
    }
    int status = 0;
    // A status of 0 means a normal exit with code 0, so a child killed by a signal counts as a
    // failure, as does a `fork` that returned -1.
    return child > 0 && waitpid(child, &status, 0) == child && status == 0;
}

// Calls `measure` in a child process and returns its result.
template <typename Measure>
auto inNewProcess(Measure measure) {
    using Result = std::invoke_result_t<Measure>;
    // The bytes are read by another process, where a pointer into the child's heap, as in a
    // string, would mean nothing.
    static_assert(std::is_trivially_copyable_v<Result>);
    // A shared mapping is needed because a child's writes to ordinary memory stay in its own copy.
    void* shared = mmap(nullptr, sizeof(Result), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED || !succeedsInChild([&] { new (shared) Result(measure()); })) {
        throw std::runtime_error("a measurement did not finish");
    }
    const Result result = *static_cast<Result*>(shared);
    munmap(shared, sizeof(Result));
    return result;
}

[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...) {
    std::array<char, kLongestCell> text{};
    va_list values;
    va_start(values, format);
    std::vsnprintf(text.data(), text.size(), format, values);
    va_end(values);
    return text.data();
}

void printRow(const std::string& work, const std::string& measured, const std::string& target, const char* verdict) {
    std::printf("%-38s%-42s%-21s%s\n", work.c_str(), measured.c_str(), target.c_str(), verdict);
}

// Like the functions below, returns whether the target was met, or true if the plan judges none.
bool report(const Plan& plan, const std::string& work, const std::string& measured, const std::string& target,
            bool bMet) {
    printRow(work, measured, target, !plan.bJudged ? "not judged" : bMet ? "met" : "MISSED");
    return bMet || !plan.bJudged;
}

bool reportInitialize(const std::string& module, const Plan& plan) {
    std::vector<double> times(plan.repeats);
    std::ranges::generate(times, [&] { return inNewProcess([&] { return initializeMs(module); }); });
    const double ms = median(times);
    return report(plan, "initialize", formatted("%.2f ms", ms), formatted("%g ms", kInitializeTargetMs),
                  ms <= kInitializeTargetMs);
}

bool reportLatency(const std::string& module, const Plan& plan) {
    const double ms = inNewProcess([&] { return medianLatencyMs(module, plan.singleNotifications); });
    return report(plan, "one notification, data to view", formatted("%.3f ms median", ms),
                  formatted("%g ms median", kLatencyTargetMs), ms <= kLatencyTargetMs);
}

bool reportDocuments(const std::string& module, const Plan& plan) {
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    double heldKiB = 0;
    for (int repeat = 0; repeat < plan.repeats; ++repeat) {
        smallTimes.push_back(inNewProcess([&] { return costOfDocument(module, kSmallDocument); }).ms);
        const DocumentCost cost = inNewProcess([&] { return costOfDocument(module, kLargeDocument); });
        largeTimes.push_back(cost.ms);
        // The worst repeat counts here, not the median. A growth of 50,000 KiB over 10,000
        // notifications makes 5 KiB each.
        heldKiB = std::max(heldKiB, cost.heldKiB / kLargeDocument);
    }
    const double ms = median(largeTimes);
    // With medians of 50 ms and 550 ms the growth is 11, within the target of 12.
    const double growth = ms / median(smallTimes);
    const bool bFast =
        report(plan, "one document of 10,000 notifications", formatted("%.0f ms, %.1f times that of 1,000", ms, growth),
               formatted("%g ms, %g times", kLargeDocumentTargetMs, kGrowthTarget),
               ms <= kLargeDocumentTargetMs && growth <= kGrowthTarget);
    const bool bSmall =
        report(plan, "memory for 10,000 held notifications", formatted("%.2f KiB of heap each", heldKiB),
               formatted("under %g KiB each", kHeldTargetKiB), heldKiB < kHeldTargetKiB);
    // Both reports have run by now, so a miss in speed doesn't hide the row on memory.
    return bFast && bSmall;
}

bool reportRounds(const std::string& module, const Plan& plan) {
    const Resources growth = growthOverRounds(module, plan.rounds);
    // Threads and descriptors must come back to exactly where they were, while the heap may shrink
    // freely and grow by the noise allowance.
    return report(
        plan, formatted("%d sign-in and sign-out rounds", plan.rounds),
        formatted("%+ld threads, %+ld descriptors, %+.1f KiB", growth.threads, growth.descriptors, growth.heapKiB),
        formatted("0, 0, within %g KiB", kHeapNoiseKiB),
        growth.threads == 0 && growth.descriptors == 0 && growth.heapKiB <= kHeapNoiseKiB);
}

bool reportRoundsOnExactHeap(const std::string& module, const Plan& plan) {
    const std::string rounds = std::to_string(plan.rounds);
    const char* judged = plan.bJudged ? "judged" : "not-judged";
    return succeedsInChild([&] {
        // Set in the child alone, so the parent and the other measurements keep the heap they
        // started with.
        setenv("GLIBC_TUNABLES", kExactHeap, 1);
        execl("/proc/self/exe", "panel-bench", kRoundsOption, rounds.c_str(), judged, module.c_str(), nullptr);
        // Reached only if `execl` failed, since on success it doesn't return.
        throw std::system_error(errno, std::generic_category(), "cannot start again");
    });
}

bool reportAll(const std::string& module, const Plan& plan) {
    printRow("work", "measured", "target", "verdict");
    bool bAllMet = true;
    for (const auto reportOne : {reportInitialize, reportLatency, reportDocuments, reportRoundsOnExactHeap}) {
        // `&=` doesn't short-circuit, so the later measurements run and print their rows even
        // after a miss.
        bAllMet &= reportOne(module, plan);
    }
    double load = 0;
    getloadavg(&load, 1);
    std::printf("\nLoad average %.1f on %ld processors.\n", load, sysconf(_SC_NPROCESSORS_ONLN));
    return bAllMet;
}

}  // namespace

// An exception in a child process ends here too, in that process.
int main(int argc, char** argv) {
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        // The path taken by the restarted program; the order of the arguments matches the `execl`
        // call above.
        if (arguments.size() == 4 && arguments[0] == kRoundsOption) {
            const Plan plan{.rounds = std::stoi(arguments[1]), .bJudged = arguments[2] == "judged"};
            return reportRounds(arguments[3], plan) ? EXIT_SUCCESS : EXIT_FAILURE;
        }
        const bool bShort = !arguments.empty() && arguments[0] == kShortOption;
        if (bShort) {
            arguments.erase(arguments.begin());
        }
        const std::string module = arguments.empty() ? host::defaultModulePath() : arguments[0];
        // A misspelt option such as `--shrt` would otherwise be loaded as a module path; it prints
        // the usage and returns 2.
        if (arguments.size() > 1 || module.starts_with('-')) {
            std::cerr << kUsage;
            return kUsageError;
        }
        // With the short plan each report returns true, so only a measurement that didn't finish
        // gives a failing status.
        return reportAll(module, bShort ? kShortPlan : kFullPlan) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << "panel-bench: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
