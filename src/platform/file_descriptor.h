#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Owns a POSIX file descriptor. Interrupted calls are repeated; after a failure errno says why.
class FileDescriptor {
public:
    // Adds O_CLOEXEC, since the host may start programs at any time.
    static FileDescriptor open(const std::string& path, int flags, mode_t mode = 0);

    explicit FileDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    explicit operator bool() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }

    std::optional<std::size_t> size() const;
    // What there is, up to the size of `buffer`: 0 at the end of the data, and no result after a failure.
    std::optional<std::size_t> readSome(std::span<char> buffer) const;
    // False if the data ends before `buffer` is full.
    bool readExactly(std::span<char> buffer) const;
    bool writeAll(std::string_view bytes) const;

private:
    int m_descriptor;
};

// For tests: the calls through which every FileDescriptor reads and writes, which may fail as the system's would, with
// errno set. Null restores the system's. Set them while no other thread uses a FileDescriptor.
using ReadCall = ssize_t (*)(int descriptor, void* buffer, std::size_t count);
using WriteCall = ssize_t (*)(int descriptor, const void* bytes, std::size_t count);
void setFileCallsForTesting(ReadCall read, WriteCall write);

}  // namespace platform
