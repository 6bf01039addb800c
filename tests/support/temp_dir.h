#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

// A new, empty folder that is removed with all it holds when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return m_path; }
    std::string operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Empty when the file cannot be read.
std::string readFile(const std::string& path);
// Creates missing folders on the way.
void writeFile(const std::string& path, std::string_view content);

}  // namespace support
