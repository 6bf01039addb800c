#include "utils/process_utils.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gmock/gmock.h>

#include "support/eventually.h"
#include "support/temp_dir.h"
#include "utils/log_capture.h"
#include "utils/string_utils.h"

namespace TavikUtils::ProcessUtils {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::Pair;

// A copy of sleep, running as a child of the test until something ends it.
class Sleeper {
public:
    explicit Sleeper(const fs::path& path) {
        fs::create_directories(path.parent_path());
        fs::copy_file("/bin/sleep", path);
        std::string name = "sleep";
        std::string seconds = "170";
        const std::array<char*, 3> arguments{name.data(), seconds.data(), nullptr};
        EXPECT_EQ(posix_spawn(&m_id, path.c_str(), nullptr, nullptr, arguments.data(), environ), 0);
        EXPECT_TRUE(support::eventually([&] {
            const std::string folder = "/proc/" + std::to_string(m_id);
            return support::readFile(folder + "/maps").find(path) != std::string::npos;
        }));
    }
    ~Sleeper() { endedBy(); }
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;

    pid_t id() const { return m_id; }

    // The signal that ended the child; kSpared if it had to be sent here.
    static constexpr int kSpared = SIGVTALRM;
    int endedBy() {
        int status = 0;
        if (m_id != 0) {
            kill(m_id, kSpared);
            waitpid(std::exchange(m_id, 0), &status, 0);
        }
        return WTERMSIG(status);
    }

private:
    pid_t m_id = 0;
};

// Runs `action` on a thread where one system call fails, also in the processes started from it. False if the system
// cannot arrange that.
bool WithoutSystemCall(unsigned number, const std::function<void()>& action) {
    std::array<sock_filter, 4> rules{{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    }};
    const sock_fprog program{rules.size(), rules.data()};
    bool filtered = false;
    std::thread([&] {
        filtered =
            prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
        if (filtered) {
            action();
        }
    }).join();
    return filtered;
}

class Processes : public testing::Test {
protected:
    support::TempDir m_temp;
    const std::string m_dir = fs::canonical(m_temp.path());
    // Unique, and longer than the kernel keeps.
    const std::string m_name = "Sleeper-" + StringUtils::GUIDString();
    unsigned long m_status = 99;
    std::string m_failedName;
};

TEST_F(Processes, ALaunchReportsTheExitStatusOnlyWhenItWaits) {
    support::LogCapture log;
    EXPECT_FALSE(LaunchProcess(m_dir + "/missing", {}, true, m_status, false));
    EXPECT_THAT(log.take(), IsEmpty());

    EXPECT_TRUE(LaunchProcess("/bin/sh", {"-c", "exit 4"}, false, m_status, false));
    EXPECT_EQ(m_status, 99U);
    EXPECT_THAT(log.take(), ElementsAre("20 ProcessUtils: Launch Process at path /bin/sh",
                                        "20 ProcessUtils: Launch Process With Arg 0 : -c",
                                        "20 ProcessUtils: Launch Process With Arg 1 : exit 4",
                                        "30 ProcessUtils: Launch Process With Task "));

    EXPECT_TRUE(LaunchProcess("/bin/sh", {"-c", "exit 3"}, true, m_status, true));
    EXPECT_EQ(m_status, 3U);
    EXPECT_FALSE(LaunchProcess(m_dir, {}, true, m_status, false));
}

TEST_F(Processes, ADeElevatedChildRunsAsTheRealUser) {
    constexpr uid_t kRealUser = 54321;
    constexpr auto kUnchanged = static_cast<uid_t>(-1);
    if (geteuid() != 0 || setresuid(kRealUser, kUnchanged, kUnchanged) != 0) {
        GTEST_SKIP() << "only root can be elevated";
    }
    fs::permissions(m_dir, fs::perms::all);
    const std::string file = m_dir + "/made";
    EXPECT_TRUE(LaunchProcessDeElevated("/bin/touch", {file}, true, m_status, false));
    EXPECT_EQ(geteuid(), 0U);

    // The real user has no account now, which must not open the filter to everyone's processes.
    Sleeper ofRoot(m_dir + "/" + m_name);
    EXPECT_EQ(GetUserProcessInstancesCount(m_name, false), 0);
    KillAllUserProcessInstances(m_name, m_dir, false);
    EXPECT_EQ(ofRoot.endedBy(), Sleeper::kSpared);
    ASSERT_EQ(setresuid(0, kUnchanged, kUnchanged), 0);

    struct stat made {};
    ASSERT_EQ(stat(file.c_str(), &made), 0);
    EXPECT_EQ(made.st_uid, kRealUser);
}

TEST_F(Processes, NothingIsLaunchedIfPrivilegeCannotBeDropped) {
    support::LogCapture log;
    const auto launch = [&] {
        EXPECT_FALSE(LaunchProcessDeElevated("/bin/touch", {m_dir + "/made"}, true, m_status, false));
    };
    if (!WithoutSystemCall(SYS_setresuid, launch)) {
        GTEST_SKIP() << "no system call filters here";
    }
    EXPECT_FALSE(fs::exists(m_dir + "/made"));
    EXPECT_THAT(log.take(), testing::IsSupersetOf({"40 ProcessUtils: Can not change the effective user ID of process.",
                                                   "50 ProcessUtils: Launching the Process failed."}));
}

TEST_F(Processes, AChildIsListedAndCountedUnderItsFullName) {
    const std::string path = m_dir + "/" + m_name + ".app/" + m_name;
    const Sleeper child(path);
    fs::remove(path);  // as an update would

    std::vector<ProcessInfo> processes;
    EXPECT_TRUE(GetRunningProcesses(processes));
    EXPECT_THAT(processes, Contains(FieldsAre(child.id(), m_name, m_name, path)));

    std::string user;
    GetProcessUserName(user);
    EXPECT_EQ(GetProcessInstancesCount(StringUtils::ToLower(m_name), false, user), 1);
    EXPECT_EQ(GetProcessInstancesCount(m_name + ".app", false, ""), 1);
    EXPECT_EQ(GetProcessInstancesCount(m_name.substr(1), false, ""), 0);
    EXPECT_EQ(GetUserProcessInstancesCount(m_name.substr(1) + "$", true), 1);
    EXPECT_EQ(GetProcessInstancesCount(m_name, false, "no-such-user"), 0);
    EXPECT_EQ(GetProcessInstancesCountForGivenPath(m_name, m_dir, false, ""), 1);
    EXPECT_EQ(GetProcessInstancesCountForGivenPath(m_name, m_dir + "/elsewhere", false, ""), 0);
}

TEST_F(Processes, OnlyProcessesThatPassEveryTestAreEnded) {
    Sleeper byName(m_dir + "/one/" + m_name);
    Sleeper otherName(m_dir + "/one/other-" + m_name);
    Sleeper otherPath(m_dir + "/two/" + m_name);
    Sleeper byPath(m_dir + "/three/" + m_name);

    EXPECT_EQ(KillAllProcessInstancesEx(StringUtils::ToLower(m_name), m_failedName, m_dir, false, ""), 0);
    EXPECT_EQ(KillAllProcessInstancesEx(m_name, m_failedName, m_dir, false, "no-such-user"), 0);
    EXPECT_EQ(KillAllProcessInstancesEx(m_name, m_failedName, m_dir + "/one/", false, ""), 1);
    QuitAllProcessInstances("any name", m_dir + "/three/", true, "");

    EXPECT_EQ(byName.endedBy(), SIGKILL);
    EXPECT_EQ(byPath.endedBy(), SIGTERM);
    EXPECT_EQ(otherName.endedBy(), Sleeper::kSpared);
    EXPECT_EQ(otherPath.endedBy(), Sleeper::kSpared);
}

TEST_F(Processes, AProcessThatCannotBeEndedIsNamed) {
    const Sleeper child(m_dir + "/" + m_name);
    const auto end = [&] { EXPECT_EQ(KillAllProcessInstancesEx("", m_failedName, m_dir + "/", true, ""), -1); };
    if (!WithoutSystemCall(SYS_kill, end)) {
        GTEST_SKIP() << "no system call filters here";
    }
    EXPECT_EQ(m_failedName, m_name);
}

TEST_F(Processes, AnUnreadableTableIsAFailure) {
    std::vector<ProcessInfo> processes(1);
    rlimit outer{};
    getrlimit(RLIMIT_NOFILE, &outer);
    const rlimit noFiles{0, outer.rlim_max};

    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &noFiles), 0);
    const bool listed = GetRunningProcesses(processes);
    const int killed = KillAllProcessInstancesEx(m_name, m_failedName, m_dir, false, "");
    // Tried only here, where a mistake cannot reach any process: 0 shows that the table was not even read.
    const int killedWithoutAnyTest = listed ? -1 : KillAllProcessInstancesEx("", m_failedName, "", true, "");
    setrlimit(RLIMIT_NOFILE, &outer);

    EXPECT_FALSE(listed);
    EXPECT_THAT(processes, IsEmpty());
    EXPECT_EQ(killed, -1);
    EXPECT_EQ(killedWithoutAnyTest, 0);
}

TEST_F(Processes, AFolderIsInUseIfAnyFileBelowItIs) {
    std::string self;
    ASSERT_TRUE(getProcessNameFromPID(getpid(), self));
    const std::array files{m_dir + "/a", m_dir + "/sub/b", m_dir + "/c"};
    for (const std::string& file : files) {
        support::writeFile(file, "");
    }

    FileUsers users;
    EXPECT_FALSE(GetPathOfProcessesUsingFilesAtPath(m_dir, users, false));
    for (const std::string& file : files) {
        const std::ifstream open(file);
        users.clear();
        EXPECT_TRUE(GetPathOfProcessesUsingFilesAtPath(m_dir, users, false));
        EXPECT_THAT(users, ElementsAre(Pair(file, self)));
    }

    const Sleeper child(m_dir + "/" + m_name);
    std::vector<std::string> paths;
    EXPECT_TRUE(GetPathsOfProcessesUsingFileAtPath(m_dir + "/" + m_name, paths));
    EXPECT_THAT(paths, ElementsAre(m_dir + "/" + m_name));

    const std::ifstream open(files[0]);
    users.clear();
    EXPECT_TRUE(GetPathOfProcessesUsingFilesAtPath(m_dir, users, true));
    EXPECT_EQ(users.size(), 1U);
}

}  // namespace
}  // namespace TavikUtils::ProcessUtils
