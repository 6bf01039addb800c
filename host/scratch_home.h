#pragma once

#include <filesystem>

// Keeps the module away from the real user's files and browser. Both change this process's environment for good, so
// they come before the module starts.
namespace host {

// The file in the home folder to which `xdg-open` adds its arguments, one run to a line.
inline constexpr const char* kOpenedFile = "opened.txt";

// Makes `home` the user's home folder, sets the locale en_US, and puts first on the PATH an `xdg-open` that only takes
// notes.
void isolateUser(const std::filesystem::path& home);

// Isolates the user in a new temporary folder, which is removed with all it holds when the object dies.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace host
