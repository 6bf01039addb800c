#include "download/engine/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <utility>

#include "download/engine/engine_log.h"
#include "download/engine/error_manager.h"

namespace brakk {

bool FileHandle::open(const std::string& path) {
    close();
    const std::scoped_lock lock(m_mutex);
    m_path = path;
    m_descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_descriptor < 0) {
        recordFailure(errno);
        getEngineLogger().error("", "file does't exist at %s", path.c_str());
        return false;
    }
    return true;
}

bool FileHandle::close() {
    const std::scoped_lock lock(m_mutex);
    if (m_descriptor >= 0 && ::close(std::exchange(m_descriptor, -1)) != 0 && errno != EINTR) {
        recordFailure(errno);
        return false;
    }
    return true;
}

bool FileHandle::isOpen() const {
    const std::scoped_lock lock(m_mutex);
    return m_descriptor >= 0;
}

bool FileHandle::writeAt(std::uint64_t offset, std::string_view data) {
    const std::scoped_lock lock(m_mutex);
    if (!checkOpen()) {
        return false;
    }
    while (!data.empty()) {
        const ssize_t count =
            TEMP_FAILURE_RETRY(pwrite(m_descriptor, data.data(), data.size(), static_cast<off_t>(offset)));
        if (count <= 0) {
            recordFailure(count < 0 ? errno : ENOSPC);
            m_lastError.message = "Failed to write the segment in the file which is to be downloaded";
            return false;
        }
        data.remove_prefix(count);
        offset += count;
    }
    return true;
}

std::optional<std::size_t> FileHandle::readAt(std::uint64_t offset, std::span<char> buffer) {
    const std::scoped_lock lock(m_mutex);
    if (!checkOpen()) {
        return std::nullopt;
    }
    std::size_t total = 0;
    while (total < buffer.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(
            pread(m_descriptor, buffer.data() + total, buffer.size() - total, static_cast<off_t>(offset + total)));
        if (count < 0) {
            recordFailure(errno);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        total += count;
    }
    return total;
}

std::optional<std::string> FileHandle::readToEnd(std::uint64_t offset) {
    std::string content;
    std::array<char, BUFSIZ> block{};
    while (const auto count = readAt(offset + content.size(), block)) {
        content.append(block.data(), *count);
        if (*count < block.size()) {
            return content;
        }
    }
    return std::nullopt;
}

bool FileHandle::setLength(std::uint64_t length) {
    const std::scoped_lock lock(m_mutex);
    if (!checkOpen()) {
        return false;
    }
    // Truncating to zero, even an empty file, makes ext4 flush everything written afterwards when the file is closed.
    struct stat current {};
    if (fstat(m_descriptor, &current) == 0 && std::cmp_equal(current.st_size, length)) {
        return true;
    }
    if (TEMP_FAILURE_RETRY(ftruncate(m_descriptor, static_cast<off_t>(length))) != 0) {
        recordFailure(errno, length);
        return false;
    }
    return true;
}

DownloadErrorRecord FileHandle::getLastError() const {
    const std::scoped_lock lock(m_mutex);
    return m_lastError;
}

bool FileHandle::checkOpen() {
    if (m_descriptor < 0) {
        getEngineLogger().warn("", "file handler not initialized");
        m_lastError = {.type = DownloadErrorType::ERROR_FILE_SYSTEM, .statusCode = kFileOtherFailure};
    }
    return m_descriptor >= 0;
}

void FileHandle::recordFailure(int error, std::uint64_t bytesNeeded) {
    const bool noRoom = error == ENOSPC || error == EDQUOT;
    m_lastError = {.type = DownloadErrorType::ERROR_FILE_SYSTEM,
                   .statusCode = noRoom ? kFileNoRoom : ErrorManager::handleFileException(m_path, bytesNeeded),
                   .message = std::generic_category().message(error)};
}

}  // namespace brakk
