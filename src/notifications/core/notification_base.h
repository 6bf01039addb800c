// One notification: its header, its state, its texts and its markup for the view.
//
// An object belongs to the list that filed it and is used only under the notification manager's lock. Work that runs
// outside it, such as a job of the pool, carries copies of what it needs and finds the object again by id. A class
// reads its payload in `parseNotification`, words it in `generateNotificationMessageString`, adds its own elements
// through the markup hooks, and answers clicks.
#pragma once

#include <cstddef>
#include <string>

#include "notifications/core/json_payload.h"
#include "notifications/core/notification_document.h"
#include "notifications/core/vocabulary.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {

class NotificationBase {
public:
    virtual ~NotificationBase() = default;

    // The header. All but the source context are XML-escaped.
    std::string getNotificationId() const { return m_notificationId; }
    std::string getTimeStamp() const { return m_timeStamp; }
    std::string getType() const { return m_type; }
    std::string getSubType() const { return m_subType; }
    std::string getState() const { return m_state; }
    std::string getSourceContext() const { return m_sourceContext; }

    // Reads the header. An override calls it first, then reads the payload, and ends with generateNotificationXML.
    // Items of the updates-and-requests list may be parsed again, over the fields of the earlier parse.
    virtual bool parseNotification(const NotificationDocument& document);

    // The <Notification> element for the view, with the current time text and state.
    bool getNotificationXML(std::string& markup);
    // Appends that element to `list`. False, with nothing appended, when it cannot be made.
    bool appendMarkupTo(TavikUtils::XMLElement list);
    // Recomputes the relative time text. False when there is no time stamp.
    bool generateNotificationTimeString();
    const std::string& timeString() const { return m_timeString; }

    // Each takes the body of the message that reported the click or the progress.
    virtual bool takeActionOnItem(const std::string& /*actionXml*/) { return false; }
    virtual bool takeActionOnHandleAcceptRejectViaHttp(const std::string& /*requestXml*/) { return false; }
    virtual bool takeActionOnOSTrayItem(const std::string& /*actionXml*/) { return false; }
    virtual bool handleProgressMessage(const std::string& /*progressXml*/) { return false; }

    void changeNotificationState(const std::string& state) { m_state = state; }
    // Complete or expired: nothing is left for the user to do.
    bool isSettled() const { return m_state == states::kComplete || m_state == states::kExpired; }
    bool isViewed() const { return m_bViewed; }
    void markViewed() { m_bViewed = true; }

    // False for an item that has no category; `category` is then left alone.
    virtual bool getCategoryAndIfActionable(UpdateType& category, bool& actionable) const;
    virtual bool getIfNotificationToBeShownOnUI() const { return true; }

    // The toast. Its texts are plain, and its context comes back with a click.
    virtual bool getIfNotificationToBeShownOnOSTray() const { return m_state != states::kExpired; }
    virtual bool getIfNotificationToBeGroupedOnOSTray() const { return false; }
    virtual std::string getOSTrayGroupKey() const { return m_subType; }
    virtual std::string getContext() const { return {}; }
    const std::string& osTrayTitle() const { return m_osTrayTitle; }
    const std::string& osTrayMessage() const { return m_osTrayMessage; }

    // The document's payload text, or null after logging that it has none.
    static const std::string* payloadOf(const NotificationDocument& document);
    // At most `maxLength` bytes of `name`, cut at a blank where there is one, followed by "..." if anything was cut.
    static std::string getTruncatedName(const std::string& name, std::size_t maxLength);
    // Opens a page of Galvoro, over https, through the login service.
    static bool launchGalvoroJumpUrl(const std::string& url);

protected:
    // Names the class in log lines.
    virtual const char* className() const = 0;

    // Fills m_messageHTML, m_osTrayMessage and m_osTrayTitle.
    virtual bool generateNotificationMessageString() = 0;

    // Words the notification and caches its markup. The frame is
    //   id type subtype timestamp state sourceId [before screen] screen [before message]
    //   msgHTML [after message] timeString [after time]
    // and the hooks fill the bracketed places.
    bool generateNotificationXML();
    // Has the markup made afresh when it is next asked for.
    void discardMarkup() { m_notificationXML.clear(); }
    virtual std::string typeInMarkup() const { return m_type; }
    virtual void addMarkupBeforeScreen(TavikUtils::XMLElement /*notification*/) const {}
    virtual void addMarkupBeforeMessage(TavikUtils::XMLElement /*notification*/) const {}
    virtual void addMarkupAfterMessage(TavikUtils::XMLElement /*notification*/) const {}
    virtual void addMarkupAfterTime(TavikUtils::XMLElement /*notification*/) const {}

    // The markup as it was generated, before a hand-out has refreshed its time text and state.
    const std::string& cachedMarkup() const { return m_notificationXML; }

    // Fills `fields` from the document's JSON payload. False, with nothing filled, after logging a payload that is
    // missing or broken; `family` names the notification in that line.
    static bool readJsonPayload(const NotificationDocument& document, const char* family, const JsonFields& fields);

    std::string m_notificationId;
    std::string m_type;
    std::string m_subType;
    std::string m_state;
    std::string m_timeStamp;
    std::string m_sourceContext;
    std::string m_messageHTML;
    std::string m_osTrayMessage;
    std::string m_osTrayTitle;
    bool m_bViewed = false;

private:
    // Takes the state of a document, except that a settled notification can only go on to expire.
    void settleState(const std::string& received);

    std::string m_timeString;
    std::string m_notificationXML;
};

}  // namespace RoriZazurOZ
