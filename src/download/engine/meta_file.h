// The meta file, from which an interrupted download resumes. docs/meta-file.md describes the format.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "download/engine/download_error.h"
#include "download/engine/file_handle.h"

namespace brakk {

inline constexpr const char* kMetaFileExtension = ".zoltd";

using MetaHeaders = std::map<std::string, std::string>;

// For one thread at a time: the one that prepares the download, then the writer, then the one that ends it. While the
// writer works, the downloader threads may read the records of the segments that it has not been given yet.
class ZOLTDFileManager {
public:
    // Names the file for `deleteFile` and `reset` without opening it.
    void setPath(const std::string& path);
    // Opens an existing file. Does nothing while one is open.
    bool init(const std::string& path);
    void close() { m_file.close(); }
    bool deleteFile();
    // Replaces the file with an empty one and opens that.
    bool reset();

    bool writeZOLTDMetaInfoString();
    bool isValidMagic();

    bool writeSegmentRecord(std::uint32_t index, std::uint32_t bytesOnDisk);
    // 0 for a record that was never written or cannot be read. The value is not checked against the segment's size.
    std::uint64_t readSegmentRecord(std::uint32_t index);
    // The records from `first` on, as many as `records` holds, in one read.
    void readSegmentRecords(std::uint32_t first, std::span<std::uint64_t> records);

    // The block goes behind the records of `wholeSegments` + 1 segments.
    bool writeHeaders(const MetaHeaders& headers, std::uint64_t wholeSegments);
    // Without `wholeSegments`, the block is looked for from the start of the file.
    std::optional<MetaHeaders> readHeaders(std::optional<std::uint64_t> wholeSegments = std::nullopt);

    const DownloadErrorRecord& getLastError() const { return m_lastError; }

private:
    bool noteFailureUnless(bool succeeded);

    FileHandle m_file;
    std::string m_path;
    DownloadErrorRecord m_lastError;
};

}  // namespace brakk
