#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "download/engine/download_error.h"
#include "download/engine/download_mutex.h"

namespace brakk {

// An existing file, open for reading and writing at any offset. Nothing is buffered: what `writeAt` has accepted
// survives the death of the process. Every failure leaves an ERROR_FILE_SYSTEM record. Thread-safe.
class FileHandle {
public:
    ~FileHandle() { close(); }

    bool open(const std::string& path);
    // False if the system reports only now that an earlier write was lost.
    bool close();
    bool isOpen() const;

    bool writeAt(std::uint64_t offset, std::string_view data);
    // The number of bytes read, which falls short only at the end of the file.
    std::optional<std::size_t> readAt(std::uint64_t offset, std::span<char> buffer);
    std::optional<std::string> readToEnd(std::uint64_t offset);
    bool setLength(std::uint64_t length);

    DownloadErrorRecord getLastError() const;

private:
    // These need m_mutex.
    bool checkOpen();
    void recordFailure(int error, std::uint64_t bytesNeeded = 0);

    mutable DownloadMutex m_mutex;
    int m_descriptor = -1;            // guarded by m_mutex
    std::string m_path;               // guarded by m_mutex
    DownloadErrorRecord m_lastError;  // guarded by m_mutex
};

}  // namespace brakk
