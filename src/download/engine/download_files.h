#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "download/engine/byte_range.h"
#include "download/engine/download_library.h"
#include "download/engine/engine_preferences.h"
#include "download/engine/file_handle.h"
#include "download/engine/file_version.h"
#include "download/engine/meta_file.h"

namespace brakk {

// Which bytes of which version of the remote file are being fetched.
struct DownloadTarget {
    std::uint64_t fileSize = 0;  // 0 if unknown
    FileVersion version;         // may name none
    ByteRange part;
};

// The temp file and the meta file of one download, from their creation to the rename or the clean-up. While the
// download runs only the writer touches them. The operations that can fail return the error.
//
// A record in the meta file never claims bytes that the temp file does not hold, whenever the process dies.
class DownloadFiles {
public:
    explicit DownloadFiles(const EnginePreferences& preferences) : m_preferences(preferences) {}

    // Takes over the files of an earlier attempt, if they are intact and belong to the same target.
    bool adopt(const DownloadTarget& target);
    // Whether there are files of an earlier attempt that a resume might take over, whatever the mode.
    bool mayHoldAResume() const;
    std::optional<ErrorStruct> createFresh(const DownloadTarget& target);
    // Replaces the meta file with one that records nothing. Without one the download goes on, but cannot resume.
    bool restartMetaFile(const DownloadTarget& target);

    FileHandle& output() { return m_output; }
    ZOLTDFileManager& meta() { return m_meta; }
    // Notes in the meta file, if this download keeps one, how much of the segment is on disk.
    void recordProgress(std::uint32_t segmentIndex, std::uint32_t bytesOnDisk);
    // False if the temp file turns out to have lost a write. The meta file, which counts that write, is then removed.
    bool close();

    // An empty name stands for the target's. After a success the file is the client's, and nothing cleans it up.
    std::optional<ErrorStruct> renameToFinalFile(const std::string& newName = {});
    // Removes the meta file, the temp file unless it was someone else's, and a folder made for them if now empty.
    void cleanupOutputFiles();
    // The same, for a download that ends without its final file, unless a meta file lets a later start resume.
    void discardUnresumable();

private:
    enum class Stage { None, Partial, Final };

    bool keepsMetaFile() const { return m_preferences.resumeAllowed && !m_preferences.singleStream; }
    std::string metaPath() const { return m_preferences.tempPath() + kMetaFileExtension; }
    const char* findObstacleToResume(const DownloadTarget& target);
    MetaHeaders buildMetaHeaders(const DownloadTarget& target) const;
    bool validateMetaHeaders(MetaHeaders stored, const DownloadTarget& target) const;

    const EnginePreferences& m_preferences;
    FileHandle m_output;
    ZOLTDFileManager m_meta;
    Stage m_stage = Stage::None;
    bool m_bFolderCreated = false;
    bool m_bTempCreated = true;
};

}  // namespace brakk
