#include "notifications/core/reply_ledger.h"

#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace RoriZazurOZ {
namespace {

using testing::ElementsAre;

TEST(ReplyLedger, DropsOnEachChannelTheAnswersOwedToTheEndedSessionAndNoMore) {
    ReplyLedger ledger;
    std::vector<std::string> taken;
    const auto answer = [&](const std::string& channel, const std::string& what) {
        return ledger.accept(channel, [&] { taken.push_back(what); });
    };
    EXPECT_TRUE(ledger.expect("page"));
    EXPECT_TRUE(ledger.expect("page"));
    EXPECT_TRUE(ledger.expect("data"));
    EXPECT_TRUE(answer("page", "first answer"));

    ledger.endSession();
    EXPECT_FALSE(ledger.expect("page"));  // asked for nobody, so never sent
    EXPECT_TRUE(answer("other", "unasked"));
    ledger.beginSession();
    EXPECT_TRUE(ledger.expect("page"));
    EXPECT_TRUE(ledger.expect("data"));

    EXPECT_FALSE(answer("data", "stale data"));
    EXPECT_TRUE(answer("data", "new data"));
    EXPECT_FALSE(answer("page", "stale page"));
    EXPECT_TRUE(answer("page", "new page"));
    EXPECT_TRUE(answer("page", "unasked page"));
    EXPECT_THAT(taken, ElementsAre("first answer", "unasked", "new data", "new page", "unasked page"));
}

// A thread of the ended session that asks only once the next one has begun, as a poll that had not yet seen its stop
// does, sends nothing: its answer would be taken for the new session's.
TEST(ReplyLedger, RefusesAThreadOfAnEndedSessionOnceTheNextHasBegun) {
    ReplyLedger ledger;
    ledger.beginSession();
    const generation::Scope ofTheFirstSession(generation::current());
    EXPECT_TRUE(ledger.expect("poll"));
    std::thread([&] {  // a reset, and the next session's first request
        ledger.endSession();
        generation::advance();
        ledger.beginSession();
        EXPECT_TRUE(ledger.expect("poll"));
    })
        .join();
    EXPECT_FALSE(ledger.expect("poll"));
    EXPECT_FALSE(ledger.accept("poll"));  // the first session's answer
    EXPECT_TRUE(ledger.accept("poll"));   // the next one's
}

}  // namespace
}  // namespace RoriZazurOZ
