#include "notifications/core/time_text.h"

#include <algorithm>
#include <chrono>

#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using namespace std::chrono_literals;

struct TimeUnit {
    std::chrono::milliseconds length;
    DisplayText one;
    DisplayText many;
};

constexpr TimeUnit kDay{24h, DisplayText::TimeOneDay, DisplayText::TimeDays};
constexpr TimeUnit kHour{1h, DisplayText::TimeOneHour, DisplayText::TimeHours};
constexpr TimeUnit kMinute{1min, DisplayText::TimeOneMinute, DisplayText::TimeMinutes};

constexpr auto kClockTolerance = 5s;

}  // namespace

std::string relativeTimeText(std::int64_t thenMs, std::int64_t nowMs) {
    // Both come from outside; with neither below zero the difference cannot overflow.
    const std::chrono::milliseconds age(std::max<std::int64_t>(nowMs, 0) - std::max<std::int64_t>(thenMs, 0));
    if (age < 0ms && age > -kClockTolerance) {
        return {};
    }
    const TimeUnit& unit = age >= kDay.length ? kDay : age >= kHour.length ? kHour : kMinute;
    const auto count = age / unit.length;
    return count < 2 ? localized(unit.one) : localized(unit.many, {std::to_string(count)});
}

}  // namespace RoriZazurOZ
