/*
 * Gives the process a home folder of its own by rewriting its environment variables. ScratchHome
 * makes a temporary folder and hands it to isolateUser, which ends by installing the note-taking
 * xdg-open. The destructor removes the folder but restores no variable.
 */
#include "host/scratch_home.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace host {
namespace {

namespace fs = std::filesystem;

void installFakeOpener(const fs::path& home) {
    const fs::path folder = home / "bin";
    const fs::path script = folder / "xdg-open";
    // Run as home/bin/xdg-open, the script cuts its path to home/bin and so writes to
    // home/bin/../opened.txt.
    fs::create_directories(folder);
    // The script finds its notes from its own place, so the folder's name may hold any character.
    std::ofstream(script) << "#!/bin/sh\n"
                          << R"(printf '%s\n' "$*" >> "${0%/*}/../)" << kOpenedFile << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (folder.string() + ':' + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
}

}  // namespace

void isolateUser(const fs::path& home) {
    setenv("HOME", home.c_str(), 1);
    setenv("LANG", "en_US.UTF-8", 1);
    // Left set, these could outrank LANG or lead away from HOME.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_STATE_HOME"}) {
        unsetenv(name);
    }
    installFakeOpener(home);
}

ScratchHome::ScratchHome() {
    std::string pattern = fs::temp_directory_path() / "home-host-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    m_path = pattern;
    isolateUser(m_path);
}

ScratchHome::~ScratchHome() {
    // A destructor must not throw, so a failed removal passes silently.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

}  // namespace host
