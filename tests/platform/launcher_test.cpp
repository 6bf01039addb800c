/*
 * Starts real processes to check what a child inherits, who has to wait for it and how its failure
 * is reported. The Desktop tests put a fake xdg-open on PATH and read the arguments it logged,
 * which shows exactly what the desktop helpers passed on.
 */
#include "platform/launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/desktop.h"
#include "platform/file_descriptor.h"
#include "support/eventually.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "utils/file_utils.h"
#include "utils/process_utils.h"

namespace platform {
namespace {

Command Shell(const std::string& script) {
    return {.program = "/bin/sh", .arguments = {"-c", script}};
}

bool HasChildren() {
    // waitpid gives -1 when there is no child at all and 0 while one is still running. A finished
    // child is reaped by this call and counts as present.
    return waitpid(-1, nullptr, WNOHANG) != -1;
}

TEST(Launcher, AChildInheritsNoDescriptorsAndCannotBlockOnItsOutput) {
    const FileDescriptor null = FileDescriptor::open("/dev/null", O_RDONLY);
    // F_DUPFD picks a free number from 100 up and leaves close-on-exec off, so the copy would
    // reach the child unless the launcher prevents it.
    const FileDescriptor inheritable(fcntl(null.get(), F_DUPFD, 100));
    EXPECT_EQ(runAndWait(Shell("test -e /proc/$$/fd/" + std::to_string(inheritable.get()))).exitStatus, 1);
    // A million bytes would fill an unread pipe and block the child.
    EXPECT_EQ(runAndWait(Shell("test /proc/$$/fd/1 -ef /dev/null && head -c 1000000 /dev/zero")).exitStatus, 0);
    // A death by signal is reported the way shells do it: 128 + 15 gives 143 for SIGTERM.
    EXPECT_EQ(runAndWait(Shell("kill -TERM $$")).exitStatus, 128 + SIGTERM);
    EXPECT_FALSE(HasChildren());
}

TEST(Launcher, ADetachedProgramIsNeitherWaitedForNorOurChild) {
    const Launch launch = runDetached({.program = "sleep", .arguments = {"170"}, .searchPath = true});
    ASSERT_TRUE(launch.started());
    EXPECT_FALSE(HasChildren());
    // Succeeds only if the id names an existing process, and it keeps the sleeper from outliving
    // the test.
    EXPECT_EQ(kill(launch.processId, SIGKILL), 0);

    // Without searchPath the bare name is not looked up on PATH.
    EXPECT_EQ(runDetached({.program = "sleep"}).error, ENOENT);
    EXPECT_FALSE(HasChildren());
}

// Puts an xdg-open on PATH that notes its arguments, each in angle brackets.
class Desktop : public testing::Test {
protected:
    Desktop() {
        support::writeFile(m_dir / "xdg-open", "#!/bin/sh\nprintf '<%s>' \"$@\" >>\"$0.log\"\n");
        chmod((m_dir / "xdg-open").c_str(), 0700);
    }

    testing::AssertionResult opened(const std::string& expected) const {
        const auto log = [&] { return support::readFile(m_dir / "xdg-open.log"); };
        // The script runs on its own, so its log may appear after the call under test has
        // returned.
        const bool arrived = support::eventually([&] { return !log().empty(); });
        const std::string actual = log();
        // The script appends, so the log must go before the next check.
        std::filesystem::remove(m_dir / "xdg-open.log");
        return testing::AssertionResult(arrived && actual == expected) << actual;
    }

    // Must stay ahead of m_path, whose initializer reads it.
    support::TempDir m_dir;
    support::ScopedEnv m_path{"PATH", m_dir.path()};
};

TEST_F(Desktop, OnlyAUrlWithASchemeIsOpenedAndNoShellSeesIt) {
    for (const char* const text :
         {"", "--help", "-x:y", "/etc/passwd", "a.example/b:c", "https://a.example/a b", ":x"}) {
        EXPECT_FALSE(desktop::openUrl(text)) << text;
    }
    EXPECT_TRUE(TavikUtils::ProcessUtils::OpenURL("https://a.example/?q=$(id);'x'&y=`z`"));
    EXPECT_TRUE(opened("<https://a.example/?q=$(id);'x'&y=`z`>"));
}

TEST_F(Desktop, APathCannotPassForAnOption) {
    EXPECT_TRUE(desktop::openPath("--two words"));
    // The relative path arrives as an absolute one, so its first character is a slash and not a
    // dash.
    EXPECT_TRUE(opened("<" + (std::filesystem::current_path() / "--two words").string() + ">"));

    // An existing path that is not a directory is refused.
    EXPECT_FALSE(TavikUtils::FileUtils::OpenDirectoryAtPath(m_dir / "xdg-open"));
    EXPECT_TRUE(TavikUtils::FileUtils::OpenDirectoryAtPath(m_dir.path()));
    EXPECT_TRUE(opened("<" + m_dir.path() + ">"));
}

TEST_F(Desktop, AnApplicationIsFoundByName) {
    EXPECT_TRUE(TavikUtils::ProcessUtils::LaunchAppViaOpen("xdg-open", {"one", "two words"}));
    EXPECT_TRUE(opened("<one><two words>"));
}

}  // namespace
}  // namespace platform
