/*
 * Common ground for the tests of sharing notifications. A test calls openSharing, takes a
 * ready-made Draft, changes it through a chain of calls and hands it to show or to the engine,
 * where it turns into a host::Notification with its payload as JSON text. What the module then
 * opens is read back with takeJumps, which empties the record so that the next call starts afresh.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

#include "support/panel_test.h"

namespace sharing {

// The type decides who sends an answer: for the two enterprise types the module does it, for the
// other two the view does.
inline constexpr const char* kFolder = "com.velto.hailvane.v1";
inline constexpr const char* kEnterpriseFolder = "com.velto.selm.v1";
inline constexpr const char* kLibrary = "com.velto.designlibrary.v1";
inline constexpr const char* kEnterpriseLibrary = "com.velto.selm.designlibrary.v1";

inline constexpr const char* kInvite = "sharing.invite";
inline constexpr const char* kAcceptSelf = "sharing.invite.accept.self";
inline constexpr const char* kAcceptOther = "sharing.invite.accept.other";
inline constexpr const char* kUpdateRole = "sharing.collaboration.updaterole";
inline constexpr const char* kComment = "notification.asset.comment";

// Has to be the id that openSharing announces, or a text that names the cloud ends in an empty
// name.
inline constexpr const char* kCloud = "cloud-1";
inline constexpr const char* kProfileUrl = "https://people.example/ada";
// Lies under the prefix that openSharing allows; an item elsewhere is not opened.
inline constexpr const char* kItemUrl = "https://files.example/open?id=7";

// A notification whose payload can still be edited.
struct Draft {
    host::Notification header;
    Json::Value payload;

    // This and the two edits below work on temporaries and move the draft along, so a chain does
    // not copy the payload. A draft kept in a variable needs std::move before it can be edited.
    Draft inCloud(const std::string& cloudId) && {
        header.cloudId = cloudId;
        return std::move(*this);
    }
    // Paths are of the form ".user.url".
    Draft with(const std::string& path, const Json::Value& value) && {
        // make creates the members that are missing on the way, so ".recipient.role" works on a
        // payload without a recipient.
        Json::Path(path).make(payload) = value;
        return std::move(*this);
    }
    Draft without(const std::string& member) && {
        // Takes the plain name of a top-level member, such as "user", and not a path with a dot.
        payload.removeMember(member);
        return std::move(*this);
    }

    // Implicit, so that a draft can be passed wherever a notification is expected, also inside the
    // list given to publish. The draft itself stays unchanged.
    operator host::Notification() const {
        host::Notification notification = header;
        notification.payload = payload.toStyledString();
        return notification;
    }
};

class SharingTest : public support::PanelTest {
protected:
    // Done before the test body runs, since draft puts URLs of the https server into the payload.
    SharingTest() { serveHttps(); }

    // Opens the panel for a user who may visit files.example and belongs to kCloud.
    void openSharing(const std::string& organisation = "Acme") {
        openPanel();
        host.container.sendUserContext({.allowList = {"https://files.example/"}});
        host.container.sendClouds({{.id = kCloud,
                                    .name = organisation,
                                    .jumpTargetClientId = "cloud-client",
                                    .jumpTargetScope = "cloud-scope"}});
    }

    // Ada Byron did something to "Plans". The payload holds all that the kind reads, and no other kind's item.
    Draft draft(const std::string& id, const std::string& type, const std::string& subType) const {
        const bool isLibrary = type == kLibrary || type == kEnterpriseLibrary;
        // The comment kind is looked at first: a comment on a library has its item under ".asset",
        // while an invitation to it uses ".library".
        const std::string item = subType == kComment ? ".asset" : isLibrary ? ".library" : ".folder";
        return Draft{{.id = id, .type = type, .subType = subType}}
            .with(".user.firstName", "Ada")
            .with(".user.lastName", "Byron")
            .with(".user.avatar", "https://people.example/ada.png")
            .with(".user.url", kProfileUrl)
            .with(item + ".name", "Plans")
            .with(item + ".url", kItemUrl)
            .with(".comment", "Nice")
            .with(".acceptRequest", request("POST", host::WebService::kAccept))
            .with(".rejectRequest", request("PUT", host::WebService::kReject));
    }

    // Returns once the module has dealt with it.
    void show(const host::Notification& notification) {
        host.engine.publish(notification);
        host.settle();
    }

    // "URL CLIENT SCOPE RESPONSE-TYPE" for each page opened since the last call.
    std::vector<std::string> takeJumps() {
        // Does not wait. A test that expects jumps calls this after the click has returned.
        std::vector<std::string> jumps;
        for (const host::Jump& jump : host.container.jumps.all()) {
            jumps.push_back(jump.url + ' ' + jump.clientId + ' ' + jump.scope + ' ' + jump.responseType);
        }
        host.container.jumps.clear();
        return jumps;
    }
    static std::string publicCloudJump(const std::string& url) { return url + " WjxpcpqQkd7 openid,zephyra token"; }
    static std::string profileJump() { return std::string(kProfileUrl) + " XbqqkdgJiuIijs0 openid,VeltoID,gnav code"; }

private:
    Json::Value request(const char* method, const char* path) const {
        Json::Value request;
        request["method"] = method;
        request["url"] = host.web.secureUrl(path);
        request["body"] = "from the payload";
        // Has to be replaced by the access token before the request is sent, which makes a value
        // that was merely passed on easy to spot.
        request["headers"]["Authorization"] = "placeholder";
        return request;
    }
};

}  // namespace sharing
