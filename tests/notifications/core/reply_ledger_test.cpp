#include "notifications/core/reply_ledger.h"

#include <string>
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

}  // namespace
}  // namespace RoriZazurOZ
