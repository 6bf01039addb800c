/*
 * Plays the page and its user against the module. The user's moves go out through send, whose
 * result is the module's reply. In the other direction, record files each incoming message in the
 * journals, and answer reads the requests journal to choose how an invitation is answered.
 * runHttpUrl closes the loop: it performs the request that a message describes and sends the
 * outcome back as a changed state or a failure.
 */
#include "host/view.h"

#include <ostream>

#include "host/secrets.h"
#include "host/web_service.h"

namespace host {
namespace {

Element actionOn(const std::string& id, const View::Link& link) {
    // For the id "live.xml:12" and link 1 this gives an id element followed by an itemIndex of 1;
    // an empty Link adds nothing after the id.
    Element action("actionMessage", {Element("id", id)});
    action.children.insert(action.children.end(), link.elements.begin(), link.elements.end());
    return action;
}

std::string dataOf(std::vector<Element> children) {
    return Element("data", std::move(children)).toString();
}

std::string toText(bool bFlag) {
    return bFlag ? "true" : "false";
}

void addItems(const Message& message, Journal<ViewItem>& list) {
    for (const Xml& item : message.xml().all("/htmlData/Notifications/Notification")) {
        // The values fill ViewItem by position, so their order must follow its fields.
        list.add({item.text("id"), item.text("type"), item.text("subtype"), item.text("state"), item.text("msgHTML"),
                  item.text("timeString"), message.name, item});
    }
}

}  // namespace

std::string View::send(const std::string& name, const std::string& body) {
    return m_link.send(applet::kView, name, body);
}

std::string View::init(bool bReloadData) {
    return send("Init", dataOf({Element("reloadData", toText(bReloadData))}));
}

std::string View::documentReady() {
    return send("onDocumentReady");
}

std::string View::quit() {
    return send("OnUIQuit", applet::kPeerInstance);
}

std::string View::scroll() {
    return send("getHistoricalNotifications");
}

std::string View::showRequests(bool bShow) {
    return send("ShowUpdatesAndRequestsView", dataOf({Element("ShowView", bShow ? "1" : "0")}));
}

std::string View::sendTabId(const std::string& name, const std::string& tabId) {
    return send(name, dataOf({Element("TabId", tabId)}));
}

std::string View::click(const std::string& id, const Link& link) {
    return send("timelineViewAction", actionOn(id, link).toString());
}

std::string View::clickRequest(const std::string& id, const Link& link) {
    return send("updateRequestViewAction", actionOn(id, link).toString());
}

std::string View::answerDirectly(const std::string& id, const Link& link, const std::string& body) {
    Element action = actionOn(id, link);
    action.children.emplace_back("xmlbody", body);
    return send("HandleAcceptRejectViaHttp", action.toString());
}

std::string View::answer(const std::string& id, int link) {
    // The latest copy of the item decides. Only "false" takes the direct road; any other value
    // becomes a click.
    const bool bDirect = requests.last(id).xml.text("handleViaAJAX") == "false";
    return bDirect ? answerDirectly(id, link) : clickRequest(id, link);
}

int View::runHttpUrl(const Message& message) {
    const Xml body = message.xml();
    const std::string id = body.text("requests/request/notificationID");
    WebRequest request{.method = body.text("requests/request/type"), .body = body.text("requests/request/bodyString")};
    // Headers without a name element are left out.
    for (const Xml& header : body.all("requests/request/headers/header[name]")) {
        request.headers.emplace(header.text("name"), header.text("val"));
    }

    const int status = requestOnLoopback(body.text("requests/request/url"), request);
    // Integer division takes 200 to 299 as success; a 302, or the 0 for no answer, counts as a
    // failure.
    if (status / 100 == 2) {
        reportState(id, "COMPLETE");
    } else {
        reportFailure(id, status);
    }
    return status;
}

std::string View::reportState(const std::string& id, const std::string& state) {
    return send("ChangeNotificationState", dataOf({Element("id", id), Element("state", state)}));
}

std::string View::reportFailure(const std::string& id, int status) {
    constexpr int kNotFound = 404;
    constexpr int kGone = 410;
    // 404 gives EXPIRED with updateOnServer and showOSTray true, while 500 or 0 gives NEW with
    // both false.
    const bool bExpired = status == kNotFound || status == kGone;
    return send("ErrorAcceptReject",
                dataOf({Element("id", id), Element("state", bExpired ? "EXPIRED" : "NEW"),
                        Element("updateOnServer", toText(bExpired)), Element("showOSTray", toText(bExpired)),
                        Element("errorStatus", "error"), Element("errorCode", std::to_string(status)),
                        Element("errorThrown", "Request failed")}));
}

// The message goes in last, so that whoever has waited for it finds its items.
void View::record(const Message& message) {
    // Messages with names not tested here are kept in the messages journal alone.
    if (message.name == "FreshTimelineNotification" || message.name == "HistoricalTimelineNotification") {
        addItems(message, timeline);
    } else if (message.name == "UpdateNotification") {
        addItems(message, requests);
    } else if (message.name == "ShowHeaderBar") {
        // Any headerColor other than "1" marks the header as unseen.
        headers.add({message.text("headerText"), message.text("headerColor") == "1"});
    }
    messages.add(message);
}

void View::clearRecords() {
    // Once the headers are cleared too, header() falls back to an empty text that counts as
    // viewed.
    messages.clear();
    timeline.clear();
    requests.clear();
    headers.clear();
}

std::ostream& operator<<(std::ostream& out, const ViewItem& item) {
    // One secret in the markup withholds all of it, but the id and state still show.
    return out << item.id << " [" << item.state << "] " << printable(item.html);
}

std::ostream& operator<<(std::ostream& out, const Header& header) {
    return out << '"' << printable(header.text) << '"' << (header.allViewed ? "" : " (unseen)");
}

}  // namespace host
