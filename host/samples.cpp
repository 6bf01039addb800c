/*
 * Turns a folder of XML files into one Samples object. Samples::load reads user.xml first and then
 * the notification files named in a table. Each file goes through SampleFile, which parses it,
 * checks its root and remembers its path, so that the helpers can refuse an element with its
 * place. readNotifications walks the elements in order and adds the ids of silent ones to a set
 * that all these files share. The first flaw throws, so a caller never gets a half-filled result.
 */
#include "host/samples.h"

#include <charconv>
#include <fstream>
#include <ratio>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <json/json.h>

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWebPlaceholder = "{web}";

// Each file is paired with a pointer to the member that it fills, which load applies as
// samples.*list. A new file needs a row here and a vector in Samples.
constexpr std::pair<const char*, std::vector<Notification> Samples::*> kNotificationFiles[] = {
    {"stored.xml", &Samples::stored},        {"live.xml", &Samples::live},
    {"group.xml", &Samples::group},          {"comment.xml", &Samples::comments},
    {"app-offers.xml", &Samples::appOffers},
};

// One well-formed file. Whatever is wrong with it is reported as "PATH:LINE: WHAT".
class SampleFile {
public:
    SampleFile(fs::path path, const std::string& rootName) : m_path(std::move(path)) {
        std::ifstream file(m_path);
        // On Linux a directory can be opened as a stream too, hence the second test.
        if (!file || !fs::is_regular_file(m_path)) {
            throw std::runtime_error("cannot read the sample file " + m_path.string());
        }
        std::ostringstream text;
        text << file.rdbuf();
        m_root = Xml(text.view());
        if (!m_root) {
            throw std::runtime_error(m_path.string() + ':' + Xml::firstFlaw(text.view()));
        }
        expectName(m_root, rootName);
    }

    const Xml& root() const { return m_root; }
    // Only the file's name goes in, so the id of a notification stays the same wherever the folder
    // lies.
    std::string placeOf(const Xml& element) const {
        return m_path.filename().string() + ':' + std::to_string(element.line());
    }

    [[noreturn]] void refuse(const Xml& element, const std::string& why) const {
        throw std::runtime_error((m_path.parent_path() / placeOf(element)).string() + ": " + why);
    }

    void expectName(const Xml& element, const std::string& name) const {
        if (element.name() != name) {
            refuse(element, "expected <" + name + ">, not <" + element.name() + '>');
        }
    }

    std::string required(const Xml& element, const std::string& attribute) const {
        std::string value = element.text('@' + attribute);
        if (value.empty()) {
            refuse(element, '<' + element.name() + "> needs the attribute " + attribute);
        }
        return value;
    }

private:
    fs::path m_path;
    Xml m_root;
};

// In whole seconds like the module's clock, or a new notification would seem to come from the future.
int64_t stampOf(const SampleFile& file, const Xml& element) {
    const std::string text = element.text("@minutes-ago");
    // Stays 0 when the attribute is left out.
    unsigned minutes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    // For "5x" the parse succeeds but stops at the x, so only the comparison with the end catches
    // it. A minus sign fails too, as minutes is unsigned.
    if (!text.empty() && (error != std::errc() || end != text.data() + text.size())) {
        file.refuse(element, "minutes-ago must be a whole number, not \"" + text + '"');
    }
    // The integer division drops the milliseconds: 61234 becomes 61 and then 61000.
    return ago(std::chrono::minutes(minutes)) / std::milli::den * std::milli::den;
}

std::string payloadOf(const SampleFile& file, const Xml& element) {
    if (const std::vector<Xml> children = element.all("*"); !children.empty()) {
        return children.front().toString();
    }
    std::string text = element.text();
    Json::Value value;
    Json::Reader reader(Json::Features::strictMode());
    // The parse is only a check: the text goes back as written, with its own spacing. An empty
    // text fails here.
    if (!reader.parse(text, value)) {
        file.refuse(element, "the payload is neither XML nor JSON: " + reader.getStructuredErrors().at(0).message);
    }
    return text;
}

std::string withWebUrl(std::string payload, const std::string& webUrl) {
    // The search goes on behind the inserted URL, so a URL that itself holds the placeholder
    // cannot make the loop endless. With a URL of 10 characters, a match at 0 is followed by a
    // search from 10.
    for (size_t at = 0; (at = payload.find(kWebPlaceholder, at)) != std::string::npos; at += webUrl.size()) {
        payload.replace(at, kWebPlaceholder.size(), webUrl);
    }
    return payload;
}

std::vector<Notification> readNotifications(const SampleFile& file, const std::string& webUrl,
                                            std::set<std::string>& silentIds) {
    std::vector<Notification> notifications;
    for (const Xml& element : file.root().all("*")) {
        file.expectName(element, "notification");
        const std::string id = file.placeOf(element);
        // The id is the file and line, so two elements on one line would share it. Looking at the
        // last one is enough while the elements come in document order.
        if (!notifications.empty() && notifications.back().id == id) {
            file.refuse(element, "each <notification> needs a line of its own");
        }
        Notification& notification = notifications.emplace_back(Notification{.id = id});
        notification.type = file.required(element, "type");
        notification.subType = file.required(element, "sub-type");
        notification.payload = withWebUrl(payloadOf(file, element), webUrl);
        notification.timestamp = stampOf(file, element);
        notification.cloudId = element.text("@cloud-id");
        if (element.text("@silent") == "true") {
            silentIds.insert(id);
        }
    }
    if (notifications.empty()) {
        file.refuse(file.root(), "there is no <notification>");
    }
    return notifications;
}

}  // namespace

fs::path Samples::defaultFolder() {
    return HOME_SAMPLES_PATH;
}

Samples Samples::load(const fs::path& folder, const std::string& webUrl) {
    if (!fs::is_directory(folder)) {
        throw std::runtime_error("there is no sample folder at " + folder.string());
    }
    Samples samples;
    const SampleFile user(folder / "user.xml", "user");
    samples.userId = user.required(user.root(), "id");
    samples.allowList = user.root().texts("allow");
    for (const Xml& cloud : user.root().all("cloud")) {
        // A cloud must have an id, while its name may be empty.
        samples.clouds.push_back({.id = user.required(cloud, "id"), .name = cloud.text("@name")});
    }
    for (const auto& [name, list] : kNotificationFiles) {
        samples.*list = readNotifications(SampleFile(folder / name, "notifications"), webUrl, samples.silentIds);
    }
    return samples;
}

}  // namespace host
