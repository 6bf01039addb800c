#include "context/download_folder.h"

#include <utility>

#include "applet/log.h"
#include "utils/file_utils.h"
#include "utils/held_locks.h"
#include "utils/string_utils.h"

namespace RoriZazurOZ {

namespace FileUtils = TavikUtils::FileUtils;

void DownloadFolder::create() {
    const TavikUtils::Hold lock(m_lock);
    std::string folder;
    if (!m_downloadFolderPath.empty() || !FileUtils::GetDirectoryPath(FileUtils::kPathTypeTemp, folder)) {
        return;
    }
    FileUtils::AppendPath(folder, StringUtils::GUIDString());
    HOME_LOG(Debug, "Creating download folder : %s", folder.c_str());
    if (FileUtils::CreateDirectoryAtPath(folder)) {
        m_downloadFolderPath = folder;
    }
}

std::function<void()> DownloadFolder::release() {
    const TavikUtils::Hold lock(m_lock);
    return [folder = std::exchange(m_downloadFolderPath, {})] {
        if (!folder.empty() && FileUtils::PathExists(folder)) {
            FileUtils::DeleteDirectoryAtPath(folder, true);
        }
    };
}

std::string DownloadFolder::path() const {
    const TavikUtils::Hold lock(m_lock);
    return m_downloadFolderPath;
}

}  // namespace RoriZazurOZ
