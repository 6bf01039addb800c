#include "notifications/sharing/sharing_family.h"

#include "applet/log.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "notifications/core/vocabulary.h"
#include "notifications/sharing/cloud_pages.h"
#include "processor/message_processor.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

bool areFoldersSwitchedOn(const std::string& type) {
    const GlobalContext& context = *GlobalContext::GetInstance();
    if (type == types::kFolder && !context.m_bFilesPanelEnabled) {
        HOME_LOG(Info, "Files Panel not enabled for this user on public cloud. Rejecting the notification.");
        return false;
    }
    if (type == types::kEnterpriseFolder && !context.m_bPrivateCloudEnabled) {
        HOME_LOG(Info,
                 "Files Panel not enabled for this user on private cloud. Rejecting the notification for private "
                 "cloud.");
        return false;
    }
    return true;
}

bool areLibrariesSwitchedOn(const std::string& /*type*/) {
    if (!GlobalContext::GetInstance()->m_bDesignLibraryEnabled) {
        HOME_LOG(Info, "Design Library not enabled. Rejecting the notification.");
        return false;
    }
    return true;
}

void openInFilesPanel(const SharedItemAddress& folder, const char* className, const char* operation) {
    TavikUtils::XMLBuilder request("request");
    request.root().add("folderURL", folder.url);
    if (!folder.cloudId.empty()) {
        request.root().add("cloudId", folder.cloudId);
    }
    const std::string body = request.str();
    HOME_LOG(Debug, "%s::%s : %s", className, operation, body.c_str());
    DovrelBLMessageProcessor::GetInstance()->sendAsyncMessageToApplet(applets::kFilesPanelLogic, applets::kVersion,
                                                                      "openFolderForCloud", body);
}

void openLibraryActivity(const SharedItemAddress& library, const char* className, const char* /*operation*/) {
    if (passesAllowList(library.url, className)) {
        openPublicCloudPage(activityPageOf(library.url));
    }
}

}  // namespace

constexpr SharingFamily kSharedFolders{
    .name = "Folder Collab",
    .publicType = types::kFolder,
    .enterpriseType = types::kEnterpriseFolder,
    .itemPath = ".folder",
    .trayTitle = DisplayText::CollaborationInvitation,
    .isSwitchedOn = areFoldersSwitchedOn,
    .hasOneSwitch = false,
    .openItem = openInFilesPanel,
    .trayContext = kRestrictPopup,
    .logsItemURL = true,
};

constexpr SharingFamily kSharedLibraries{
    .name = "Design Library",
    .publicType = types::kLibrary,
    .enterpriseType = types::kEnterpriseLibrary,
    .itemPath = ".library",
    .trayTitle = DisplayText::LibraryInvitation,
    .isSwitchedOn = areLibrariesSwitchedOn,
    .hasOneSwitch = true,
    .openItem = openLibraryActivity,
    .trayContext = "",
    .logsItemURL = false,
};

}  // namespace RoriZazurOZ
