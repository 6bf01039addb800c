#include "context/download_folder.h"

#include "applet/log.h"
#include "utils/file_utils.h"
#include "utils/string_utils.h"

namespace RoriZazurOZ {

namespace FileUtils = TavikUtils::FileUtils;

void DownloadFolder::create() {
    const std::scoped_lock lock(m_lock);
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

void DownloadFolder::remove() {
    const std::scoped_lock lock(m_lock);
    if (!m_downloadFolderPath.empty() && FileUtils::PathExists(m_downloadFolderPath)) {
        FileUtils::DeleteDirectoryAtPath(m_downloadFolderPath, true);
    }
    m_downloadFolderPath.clear();
}

std::string DownloadFolder::path() const {
    const std::scoped_lock lock(m_lock);
    return m_downloadFolderPath;
}

}  // namespace RoriZazurOZ
