#include "download/engine/download_files.h"

#include <cerrno>
#include <cinttypes>
#include <filesystem>

#include "download/engine/engine_log.h"
#include "download/engine/error_manager.h"
#include "download/engine/file_system.h"
#include "download/engine/number_text.h"

namespace brakk {
namespace {

constexpr const char* kKeyETag = "ETAG";
constexpr const char* kKeyServerPath = "SERVER_PATH";
constexpr const char* kKeyFileSize = "FILE_SIZE";
constexpr const char* kKeySegmentSize = "SEGMENT_SIZE";
constexpr const char* kKeyByteCount = "NO_Of_BYTES_TO_DOWNLOAD";
constexpr const char* kKeyStartAddress = "DOWNLOAD_START_ADDRESS";

struct NumericHeader {
    const char* key;
    const char* logIfChanged;
};

constexpr NumericHeader kNumericHeaders[] = {
    {kKeyFileSize, "File size has changed. Restarting the download"},
    {kKeySegmentSize, "segment size has changed. Restarting the download"},
    {kKeyByteCount, "NoOfBytesToDownload has changed. Restarting the download"},
    {kKeyStartAddress, "start address of downloading has changed now. Restarting the download"},
};

}  // namespace

bool DownloadFiles::adopt(const DownloadTarget& target) {
    m_meta.setPath(metaPath());
    if (!keepsMetaFile() || !fileExists(metaPath()) || !fileExists(m_preferences.tempPath())) {
        return false;
    }
    if (const char* obstacle = findObstacleToResume(target)) {
        getEngineLogger().warn("", "%s", obstacle);
        return false;
    }
    m_stage = Stage::Partial;
    m_bFolderCreated = false;
    m_bTempCreated = true;
    return true;
}

bool DownloadFiles::mayHoldAResume() const {
    return m_preferences.resumeAllowed && fileExists(metaPath()) && fileExists(m_preferences.tempPath());
}

const char* DownloadFiles::findObstacleToResume(const DownloadTarget& target) {
    if (!m_meta.init(metaPath())) {
        return "failed to init zoltd file in write mode.";
    }
    if (!m_meta.isValidMagic()) {
        return "zoltd file is not valid. And download should begin from beginning.";
    }
    // Read where the block of this download would be: any other block belongs to another download.
    auto headers = m_meta.readHeaders(target.part.size / m_preferences.client.segmentSize);
    if (!headers) {
        return "Failed to get the headers from the zoltd file.";
    }
    if (!validateMetaHeaders(std::move(*headers), target)) {
        return "Headers are invalid in ZOLTD file. The download would resume from start now.";
    }
    if (std::error_code ignored; std::filesystem::file_size(m_preferences.tempPath(), ignored) != target.part.size) {
        return "The temp file does not have the expected length. Restarting the download";
    }
    return nullptr;
}

std::optional<ErrorStruct> DownloadFiles::createFresh(const DownloadTarget& target) {
    auto& log = getEngineLogger();
    const std::string& folder = m_preferences.targetFolder;
    const std::string tempPath = m_preferences.tempPath();
    std::int32_t status = 0;

    // First of all: left beside a new temp file, an old meta file would vouch for bytes that are not there.
    m_meta.setPath(metaPath());
    if (std::error_code ignored; !m_meta.deleteFile() && std::filesystem::is_regular_file(metaPath(), ignored)) {
        return ErrorManager::mapFileSystemError(m_meta.getLastError().statusCode, metaPath());
    }

    // From here on, what it makes is cleaned up with it.
    m_stage = Stage::Partial;
    m_bTempCreated = false;
    m_bFolderCreated = !folder.empty() && !directoryExists(folder);
    if (m_bFolderCreated && !createDirectory(folder, status)) {
        log.error("", "failed to create a dir - %s on local disk.", folder.c_str());
        return ErrorManager::mapFileSystemError(status, folder);
    }
    m_bTempCreated = !fileExists(tempPath);
    if (m_bTempCreated && !createFile(tempPath, status)) {
        log.error("", "failed to create a file on local disk at %s.", tempPath.c_str());
        return ErrorManager::mapFileSystemError(status, tempPath);
    }
    if (!extendFile(tempPath, status, target.part.size)) {
        log.error("", "failed to extend the file size of %s upto %" PRIu64 ".", tempPath.c_str(), target.part.size);
        return ErrorManager::mapFileSystemError(status, tempPath);
    }
    if (keepsMetaFile()) {
        restartMetaFile(target);
    }
    return std::nullopt;
}

bool DownloadFiles::restartMetaFile(const DownloadTarget& target) {
    auto& log = getEngineLogger();
    if (!m_meta.reset()) {
        if (fileExists(metaPath())) {
            log.error("", "failed to init zoltd file in write mode.");
        } else {
            log.error("", "failed to create a file (%s) on local disk.", metaPath().c_str());
        }
        return false;
    }
    if (!m_meta.writeZOLTDMetaInfoString()) {
        log.error("", "Failed to write the meta information in the zoltd file");
    }
    if (!m_meta.writeHeaders(buildMetaHeaders(target), target.part.size / m_preferences.client.segmentSize)) {
        log.error("", "Failed to write the zoltd headers in the file");
    }
    return true;
}

MetaHeaders DownloadFiles::buildMetaHeaders(const DownloadTarget& target) const {
    return {
        {kKeyETag, versionRecord(target.version)},
        {kKeyServerPath, m_preferences.serverFullPath},
        {kKeyFileSize, u64ToString(target.fileSize)},
        {kKeySegmentSize, u64ToString(m_preferences.client.segmentSize)},
        {kKeyByteCount, u64ToString(target.part.size)},
        {kKeyStartAddress, u64ToString(target.part.start)},
    };
}

bool DownloadFiles::validateMetaHeaders(MetaHeaders stored, const DownloadTarget& target) const {
    MetaHeaders current = buildMetaHeaders(target);
    if (!matchesVersionRecord(stored[kKeyETag], target.version) || stored[kKeyServerPath] != current[kKeyServerPath]) {
        getEngineLogger().trace(
            "Either ETAG value or server URL is changed from the last download. Hence download will resume from start "
            "again");
        return false;
    }
    for (const auto& [key, logIfChanged] : kNumericHeaders) {
        if (stringToU64(stored[key]).value_or(0) != stringToU64(current[key])) {
            getEngineLogger().trace("%s", logIfChanged);
            return false;
        }
    }
    return true;
}

void DownloadFiles::recordProgress(std::uint32_t segmentIndex, std::uint32_t bytesOnDisk) {
    if (keepsMetaFile()) {
        m_meta.writeSegmentRecord(segmentIndex, bytesOnDisk);
    }
}

bool DownloadFiles::close() {
    m_meta.close();
    if (!m_output.close()) {
        m_meta.deleteFile();
        return false;
    }
    return true;
}

std::optional<ErrorStruct> DownloadFiles::renameToFinalFile(const std::string& newName) {
    const std::string source = m_stage == Stage::Final ? m_preferences.finalPath() : m_preferences.tempPath();
    const std::string destination = newName.empty() ? m_preferences.finalPath() : m_preferences.targetFolder + newName;
    std::int32_t status = 0;
    if (renameFile(destination, source, status)) {
        m_stage = Stage::Final;
        return std::nullopt;
    }
    if (status != EEXIST) {
        return ErrorManager::mapFileSystemError(status, destination);
    }
    return ErrorStruct{
        .errorCode = kErrorFinalNameTaken,
        .errorMessage = "Failed to rename the file as there is already another file with that name present"};
}

void DownloadFiles::discardUnresumable() {
    if (!keepsMetaFile() || !fileExists(metaPath())) {
        cleanupOutputFiles();
    }
}

void DownloadFiles::cleanupOutputFiles() {
    if (m_stage != Stage::Partial) {
        return;
    }
    m_stage = Stage::None;
    auto& log = getEngineLogger();
    log.trace("cleaning the output file");
    std::int32_t status = 0;
    if (!m_meta.deleteFile()) {
        log.warn("", "[WARN] failed to delete the zoltd file");
    }
    if (m_bTempCreated && !deleteFile(m_preferences.tempPath(), status)) {
        log.error("", "failed to delete the output file - %s", m_preferences.tempPath().c_str());
    }
    if (m_bFolderCreated && !removeDirectory(m_preferences.targetFolder, status)) {
        log.error("", "failed to clean up the created output directory - %s", m_preferences.targetFolder.c_str());
    }
}

}  // namespace brakk
