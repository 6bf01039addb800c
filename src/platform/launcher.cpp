#include "platform/launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <type_traits>

#include "platform/file_descriptor.h"

namespace platform {
namespace {

constexpr int kSignalStatusBase = 128;

// Everything that posix_spawn needs, prepared beforehand so that spawn() allocates nothing and is safe after a fork.
class Spawner {
public:
    Spawner(const Command& command, int extraFlags) : m_command(command) {
        m_argv.push_back(const_cast<char*>(command.program.c_str()));
        for (const std::string& argument : command.arguments) {
            m_argv.push_back(const_cast<char*>(argument.c_str()));
        }
        m_argv.push_back(nullptr);

        posix_spawn_file_actions_init(&m_files);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            check(posix_spawn_file_actions_addopen(&m_files, stream, "/dev/null", O_RDWR, 0));
        }
        check(posix_spawn_file_actions_addclosefrom_np(&m_files, STDERR_FILENO + 1));

        posix_spawnattr_init(&m_attributes);
        sigset_t signals;
        sigemptyset(&signals);
        check(posix_spawnattr_setsigmask(&m_attributes, &signals));
        sigfillset(&signals);
        check(posix_spawnattr_setsigdefault(&m_attributes, &signals));
        const int flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                          (command.asRealUser ? POSIX_SPAWN_RESETIDS : 0) | extraFlags;
        check(posix_spawnattr_setflags(&m_attributes, static_cast<short>(flags)));
    }

    ~Spawner() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_files);
    }

    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    Launch spawn() const {
        Launch launch{.error = m_error};
        if (launch.error == 0) {
            const auto start = m_command.searchPath ? &posix_spawnp : &posix_spawn;
            launch.error = start(&launch.processId, m_argv.front(), &m_files, &m_attributes, m_argv.data(), environ);
        }
        return launch;
    }

private:
    void check(int error) { m_error = m_error != 0 ? m_error : error; }

    const Command& m_command;
    std::vector<char*> m_argv;
    posix_spawn_file_actions_t m_files{};
    posix_spawnattr_t m_attributes{};
    int m_error = 0;
};

std::optional<int> reap(pid_t child) {
    int status = 0;
    if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) != child) {
        return std::nullopt;
    }
    return WIFSIGNALED(status) ? kSignalStatusBase + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

Launch runAndWait(const Command& command) {
    Launch launch = Spawner(command, 0).spawn();
    if (launch.started()) {
        launch.exitStatus = reap(launch.processId);
    }
    return launch;
}

// A short-lived go-between starts the program, reports through a pipe and exits. That leaves the program to the
// system, which reaps it, so nobody here has to wait for it.
Launch runDetached(const Command& command) {
    const Spawner spawner(command, POSIX_SPAWN_SETSID);
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return {.error = errno};
    }
    const FileDescriptor reader(ends[0]);
    const FileDescriptor writer(ends[1]);

    static_assert(std::is_trivially_copyable_v<Launch>);
    Launch launch;
    const std::span report(reinterpret_cast<char*>(&launch), sizeof launch);

    const pid_t goBetween = fork();
    if (goBetween < 0) {
        return {.error = errno};
    }
    if (goBetween == 0) {
        launch = spawner.spawn();
        _exit(writer.writeAll({report.data(), report.size()}) ? 0 : 1);
    }
    reap(goBetween);
    return reader.readExactly(report) ? launch : Launch{.error = ECHILD};
}

}  // namespace platform
