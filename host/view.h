#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "host/journal.h"
#include "host/message.h"
#include "host/module.h"

namespace host {

// One notification as the view received it. Its key in a journal is its id.
struct ViewItem {
    std::string id;
    std::string type;
    std::string subType;
    std::string state;
    std::string html;
    std::string timeString;
    std::string arrivedIn;  // the name of the message that brought it
    Xml xml;                // the whole Notification element

    bool matches(const std::string& key) const { return id == key; }
};

// The text above the timeline. Its key in a journal is that text.
struct Header {
    std::string text;
    bool allViewed = true;

    bool operator==(const Header&) const = default;
    bool matches(const std::string& key) const { return text == key; }
};

// The panel's page and the user in front of it. Thread-safe. A move runs on the calling thread and returns the
// module's reply.
class View {
public:
    explicit View(ModuleLink& link) : m_link(link) {}

    std::string init(bool bReloadData = false);
    std::string documentReady();
    std::string quit();
    std::string scroll();
    std::string showRequests(bool bShow);

    // Steps are named by their panel: "AppsPanel_UI" for a click or a skip, "AppsPanel_BL" for a visit.
    std::string clickGuideStep(const std::string& tabId) { return sendTabId("guideClickedFromUI", tabId); }
    std::string skipGuideStep(const std::string& tabId) { return sendTabId("skipGuideClicked", tabId); }
    std::string visitPanel(const std::string& tabId) { return sendTabId("UpdatePanelsVisitedStatus", tabId); }

    // Which link of an item is clicked: a number, any text, or `{}` to leave the element out.
    struct Link {
        Link() = default;
        Link(int index) : Link(std::to_string(index)) {}
        Link(const char* index) : Link(std::string(index)) {}
        Link(const std::string& index) : elements{Element("itemIndex", index)} {}

        std::vector<Element> elements;
    };
    std::string click(const std::string& id, const Link& link);
    std::string clickRequest(const std::string& id, const Link& link);
    // Asks the module to run an invitation's request itself, with `body`.
    std::string answerDirectly(const std::string& id, const Link& link, const std::string& body = kAnswerBody);

    // Answer an invitation that the view holds, on the road that its markup names.
    std::string accept(const std::string& id) { return answer(id, kAcceptLink); }
    std::string reject(const std::string& id) { return answer(id, kRejectLink); }

    // Performs the request of a "runHttpUrl" message and reports the outcome to the module. Returns the HTTP status,
    // or 0 when there was no answer. Nothing but plain HTTP to 127.0.0.1 is attempted.
    int runHttpUrl(const Message& message);
    std::string reportState(const std::string& id, const std::string& state);
    // A request that is not found or gone expires the invitation; any other failure returns it to "NEW".
    std::string reportFailure(const std::string& id, int status);

    std::string send(const std::string& name, const std::string& body = "<noxml/>");

    // The header as it stands.
    Header header() const { return headers.has() ? headers.last() : Header{}; }

    void record(const Message& message);
    void clearRecords();

    Journal<Message> messages{"view message"};
    // Items in order of arrival; one that is sent again stands here again.
    Journal<ViewItem> timeline{"timeline item"};
    Journal<ViewItem> requests{"updates-and-requests item"};
    Journal<Header> headers{"header"};

    static constexpr int kRejectLink = 0;
    static constexpr int kAcceptLink = 1;
    static constexpr const char* kAnswerBody = "<answer/>";

private:
    std::string answer(const std::string& id, int link);
    std::string sendTabId(const std::string& name, const std::string& tabId);

    ModuleLink& m_link;
};

std::ostream& operator<<(std::ostream& out, const ViewItem& item);
std::ostream& operator<<(std::ostream& out, const Header& header);

}  // namespace host
