// Puts a new file, link or folder where another may stand, in one step: whoever looks, and whatever fails, finds the
// old one whole or the new one whole. The new one is made beside the destination, in the same folder and so on the same
// file system, under a hidden name of its own; what the object made there is removed unless it was put in place.
//
// An object belongs to one thread. Nothing here logs.
#pragma once

#include <string>

namespace TavikUtils::FileUtils {

class Replacement {
public:
    // Chooses the name; nothing is created yet.
    explicit Replacement(const std::string& destination);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Where to make the new one.
    const std::string& path() const { return m_path; }

    // Copies a file, or a link as a link, to path(), keeping the source's permissions.
    bool copyFrom(const std::string& source) const;
    // Writes a new file at path() with the permissions of the destination, or the usual ones when there is none.
    bool write(const std::string& content) const;

    // Moves what stands at path() to the destination. Without `overwrite` an existing destination makes it fail.
    bool commit(bool overwrite);

private:
    std::string m_destination;
    std::string m_path;
    bool m_bCommitted = false;
};

}  // namespace TavikUtils::FileUtils
