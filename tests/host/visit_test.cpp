// The home-host program, run as its user runs it.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/samples.h"
#include "notifications/core/kinds.h"
#include "support/temp_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the program through the shell and gathers its exit status and both output streams. Tests
// that need broken input run it on an edited copy of the samples.
class Visit : public ::testing::Test {
protected:
    struct Outcome {
        int status = 0;
        std::string out;
        std::string error;
    };

    // The user's home, temporary and current folder are all `user`.
    Outcome run(const std::string& arguments = {}) const {
        // The output files go to `scratch`, because one test expects `user` to be empty
        // afterwards. The arguments are pasted in unquoted, so a caller must quote a path itself.
        const std::string command = "cd '" + user.path() + "' && HOME=$PWD TMPDIR=$PWD '" HOME_HOST_PATH "' " +
                                    arguments + " >'" + scratch / "out" + "' 2>'" + scratch / "error" + "'";
        const int status = std::system(command.c_str());
        // `system` returns a wait status, not an exit code: an exit with 2 arrives as 512 and is
        // unpacked here. The -1 for anything but a normal exit equals no status that a test
        // expects.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, support::readFile(scratch / "out"),
                support::readFile(scratch / "error")};
    }

    // Runs on a copy of the samples in which the first `from` of one file has become `to`.
    Outcome runWithEdit(const std::string& file, const std::string& from, const std::string& to) const {
        const std::string folder = scratch / "samples";
        // Each run starts from fresh samples, so the edit of one table row does not leak into the
        // next.
        fs::remove_all(folder);
        fs::copy(Samples::defaultFolder(), folder);
        std::string text = support::readFile(folder + '/' + file);
        fs::remove(folder + '/' + file);
        // If `from` is not in the file, `find` gives npos and `replace` throws out_of_range, so an
        // edit that no longer fits the samples fails the test instead of running them unchanged.
        support::writeFile(folder + '/' + file, text.replace(text.find(from), from.size(), to));
        return run("--samples '" + folder + "'");
    }

    support::TempDir user;
    support::TempDir scratch;
};

TEST_F(Visit, PlaysToTheEndAndLeavesNothingBehind) {
    const Outcome outcome = run();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    for (const char* line :
         {"  guide     [x] Add fonts from Glyphora\n", "  timeline  You installed Inkwright (6 days ago)\n",
          "  request   Kofi Arden has invited you to the shared folder \"Spring Fair\"\n",
          "  header    5 Invites, dock badge 5\n", "  toast     You have 3 new appreciations on your work\n",
          "  timeline  Mira Okonde commented on cover.png: \"Ready to print\" ("}) {
        EXPECT_THAT(outcome.out, HasSubstr(line));
    }
    EXPECT_THAT(outcome.out, EndsWith("Shut-down\n  tab       closed\n"));
    // Home, temporary and current folder all point here, so a file left in one of them would show.
    EXPECT_TRUE(fs::is_empty(user.path()));
}

TEST_F(Visit, RawMessagesAndTheLogHoldNoSecret) {
    const Outcome outcome = run("--messages --log");
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    EXPECT_THAT(outcome.out, HasSubstr("FreshTimelineNotification <"));
    EXPECT_THAT(outcome.out, HasSubstr("Initialize called"));
    // Shows that the message was printed with its content masked, not just left out; otherwise the
    // search below could pass for lack of output.
    EXPECT_THAT(outcome.out, HasSubstr("runHttpUrl [withheld"));
    for (const char* secret : {kAccessToken, kProxyPassword}) {
        EXPECT_EQ((outcome.out + outcome.error).find(secret), std::string::npos) << secret;
    }
}

TEST_F(Visit, ExplainsItsCommandLine) {
    EXPECT_THAT(run("--help").out, HasSubstr("Usage: home-host"));
    // Status 2 stands for a command line that is itself wrong, 1 for a well-formed one that names
    // something unusable. Relative paths start at the user's folder, which is empty, so `--samples
    // .` finds the folder and then fails on user.xml.
    const struct {
        std::string arguments;
        int status;
        const char* error;
    } cases[] = {
        {"--loud", 2, "unknown option --loud"},
        {"--samples", 2, "--samples needs a folder"},
        {"--samples nowhere", 1, "there is no sample folder at nowhere"},
        {"--samples .", 1, "cannot read the sample file ./user.xml"},
        {"--module none.so", 1, "there is no module at none.so"},
        {"--module '" + (Samples::defaultFolder() / "user.xml").string() + "'", 1, "cannot load the module"},
    };
    for (const auto& row : cases) {
        const Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.status, row.status) << row.arguments;
        EXPECT_THAT(outcome.error, HasSubstr(row.error));
        // Errors go to the error stream only, and nothing is played before they are found.
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(Visit, NamesTheLineOfABadSampleFileBeforeItStarts) {
    // The first row breaks the XML itself. The others keep it well-formed and break one rule each:
    // a required attribute, a number (`5m`), and a payload that loses the colon after a JSON key.
    const struct {
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"</notification>", "</note>", "group.xml:6: Opening and ending tag mismatch"},
        {"sub-type=", "subtype=", "group.xml:3: <notification> needs the attribute sub-type"},
        {"sub-type=", "minutes-ago='5m' sub-type=", "group.xml:3: minutes-ago must be a whole number"},
        {"\"user\":", "\"user\"", "group.xml:3: the payload is neither XML nor JSON"},
    };
    for (const auto& row : cases) {
        const Outcome outcome = runWithEdit("group.xml", row.from, row.to);
        EXPECT_EQ(outcome.status, 1) << row.error;
        EXPECT_THAT(outcome.error, HasSubstr(row.error));
        // An empty output shows that the samples are checked before the first step is played.
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(Visit, NamesTheStepThatDidNotHappen) {
    // These edits leave files that load, so the visit starts and fails only at the step whose
    // expected result no longer comes.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"live.xml", "project.appreciated", "project.ignored",
         "\"Live notifications\" failed: the notification at live.xml:5 was not shown"},
        {"group.xml", "project.appreciated", "user.follower", "\"A grouped toast\" failed"},
        {"live.xml", "{web}/accept", "{web}/gone", "\"An invitation accepted through the view\" failed"},
    };
    for (const auto& row : cases) {
        const Outcome outcome = runWithEdit(row.file, row.from, row.to);
        EXPECT_EQ(outcome.status, 1) << row.error;
        EXPECT_THAT(outcome.error, HasSubstr(row.error));
        // The visit ends at the failed step and does not go on to the sign-out.
        EXPECT_THAT(outcome.out, Not(HasSubstr("Sign-out")));
    }
}

// Ties the sample files to the table of kinds: a new kind without a live sample fails here, and so
// does a second sample of the same kind.
TEST(Samples, EveryKindArrivesLive) {
    const Samples samples = Samples::load(Samples::defaultFolder(), "");
    std::vector<const RoriZazurOZ::NotificationKind*> played;
    for (const auto* file : {&samples.live, &samples.comments, &samples.appOffers}) {
        for (const Notification& notification : *file) {
            played.push_back(RoriZazurOZ::findKind(notification.type, notification.subType));
        }
    }
    for (const RoriZazurOZ::NotificationKind& kind : RoriZazurOZ::allKinds()) {
        // Compares addresses, which works because `findKind` points into the same table that
        // `allKinds` returns. A count of 0 means no sample, 2 a duplicate.
        EXPECT_EQ(std::ranges::count(played, &kind), 1) << kind.types.front() << ' ' << kind.subType;
    }
}

}  // namespace
}  // namespace host
