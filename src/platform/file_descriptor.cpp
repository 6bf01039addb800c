#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace platform {
namespace {

std::atomic<ReadCall> readCall = &::read;
std::atomic<WriteCall> writeCall = &::write;

}  // namespace

void setFileCallsForTesting(ReadCall read, WriteCall write) {
    readCall = read != nullptr ? read : &::read;
    writeCall = write != nullptr ? write : &::write;
}

FileDescriptor FileDescriptor::open(const std::string& path, int flags, mode_t mode) {
    return FileDescriptor(static_cast<int>(TEMP_FAILURE_RETRY(::open(path.c_str(), flags | O_CLOEXEC, mode))));
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    FileDescriptor taken(std::move(other));
    std::swap(m_descriptor, taken.m_descriptor);
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

std::optional<std::size_t> FileDescriptor::size() const {
    struct stat status {};
    if (fstat(m_descriptor, &status) != 0) {
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }
    return status.st_size;
}

std::optional<std::size_t> FileDescriptor::readSome(std::span<char> buffer) const {
    const ssize_t count = TEMP_FAILURE_RETRY(readCall.load()(m_descriptor, buffer.data(), buffer.size()));
    return count >= 0 ? std::optional<std::size_t>(count) : std::nullopt;
}

bool FileDescriptor::readExactly(std::span<char> buffer) const {
    while (!buffer.empty()) {
        const auto count = readSome(buffer);
        if (count == 0) {
            errno = ENODATA;
        }
        if (count.value_or(0) == 0) {
            return false;
        }
        buffer = buffer.subspan(*count);
    }
    return true;
}

bool FileDescriptor::writeAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(writeCall.load()(m_descriptor, bytes.data(), bytes.size()));
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(count);
    }
    return true;
}

}  // namespace platform
