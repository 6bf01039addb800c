// The main of every test program.
//
// With one test selected, as CTest runs them, it runs that test. With more, as when a program is run by hand with no
// arguments, it gives each test a process of its own and sums up at the end: tests that load the module need that,
// since its singletons outlive `finalize`, and the others lose nothing by it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

constexpr const char* kSelf = "/proc/self/exe";

// The program with its own arguments and more; -1 if it cannot start. With `output`, it gets the child's standard
// output.
int runSelf(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    std::vector<char*> pointers;
    for (const std::string& argument : arguments) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return -1;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    }
    std::fflush(nullptr);
    pid_t child = 0;
    const int started = posix_spawn(&child, kSelf, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        close(pipeEnds[1]);
        char buffer[4096];
        for (ssize_t count; (count = TEMP_FAILURE_RETRY(read(pipeEnds[0], buffer, sizeof buffer))) > 0;) {
            output->append(buffer, count);
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    if (started != 0 || TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads what --gtest_list_tests prints: a suite's name ends in a dot, and its tests follow, indented. Either may be
// followed by a comment on its parameter.
std::vector<std::string> parseTestList(const std::string& listing) {
    std::vector<std::string> names;
    std::string suite;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        end = end == std::string::npos ? listing.size() : end;
        const std::string line = listing.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        if (line.front() != ' ') {
            suite = line.substr(0, line.find(' '));
            continue;
        }
        const std::size_t first = line.find_first_not_of(' ');
        const std::string test = line.substr(first, line.find(' ', first) - first);
        if (!test.starts_with("DISABLED_") && !suite.starts_with("DISABLED_")) {
            names.push_back(suite + test);
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    testing::InitGoogleTest(&argc, argv);
    // A filter without patterns names one test at most.
    const std::string filter = GTEST_FLAG_GET(filter);
    if (GTEST_FLAG_GET(list_tests) || filter.find_first_of("*?:-") == std::string::npos) {
        return RUN_ALL_TESTS();
    }

    std::vector<std::string> listing = arguments;
    listing.emplace_back("--gtest_list_tests");
    std::string listed;
    if (runSelf(listing, &listed) != 0) {
        std::fprintf(stderr, "cannot list the tests of %s\n", arguments.front().c_str());
        return 1;
    }
    const std::vector<std::string> names = parseTestList(listed);
    if (names.size() <= 1) {
        return RUN_ALL_TESTS();
    }

    std::vector<std::string> failed;
    for (const std::string& name : names) {
        std::vector<std::string> one = arguments;
        one.push_back("--gtest_filter=" + name);
        if (runSelf(one) != 0) {
            failed.push_back(name);
        }
    }
    std::printf("\n[==========] %zu tests ran, each in a process of its own.\n", names.size());
    std::printf("[  PASSED  ] %zu tests.\n", names.size() - failed.size());
    for (const std::string& name : failed) {
        std::printf("[  FAILED  ] %s\n", name.c_str());
    }
    return failed.empty() ? 0 : 1;
}
