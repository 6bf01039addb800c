/*
 * Checks the home preferences: loading, writing back, resetting, the switches that show
 * notifications, and the local configuration file. The first tests call the manager, the filters
 * and the client directly. The parameterised suite after them plays user actions from several
 * threads against a service that stores slowly, then compares what the service holds with what the
 * module holds in memory. Each row of kSlowStores brings its actions and the values they must end
 * in.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

#include "context/context_test.h"
#include "context/guide_steps.h"
#include "context/home_prefs.h"
#include "context/notifications_filter.h"
#include "notifications/core/vocabulary.h"
#include "support/eventually.h"
#include "support/samples.h"
#include "utils/string_utils.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;

class Preferences : public ContextTest {
protected:
    static HomePrefsManager& prefs() { return *context().m_prefsManager; }

    // Gives one key for each recorded message of that name, repeats included and in the order of
    // the record, so the tests can see which keys were asked for and in what sequence.
    std::vector<std::string> keysOf(const char* request) const {
        std::vector<std::string> keys;
        for (const host::Message& message : host.messages.all(request)) {
            keys.push_back(message.text("key"));
        }
        return keys;
    }
};

TEST_F(Preferences, AreReloadedWrittenBackAndReset) {
    host.preferences.set("GettingStartedAddFile", "2");
    // The list begins with a comma and must be written back below just as it is.
    host.preferences.set("IgnoredUpdates", ",PAINT,DRAW");
    start();

    prefs().GetAllPrefs();
    EXPECT_THAT(keysOf("GetValue"),
                ElementsAre("GettingStartedDownloadUpdate", "GettingStartedAddFile", "GettingStartedAddFont",
                            "GettingStartedLinkGalvoro", "NotificationsExist", "IgnoredUpdates"));
    EXPECT_THAT(host.messages.last("GetValue").xml().childNames(), ElementsAre("appID", "key", "default", "encrypted"));
    EXPECT_TRUE(prefs().checkIfUpdateIgnored("DRAW"));
    EXPECT_FALSE(prefs().checkIfUpdateIgnored("draw"));

    // A failed read is not taken for a value: the key keeps the 2 from the load before.
    host.setReply("GetValue", "Failure");
    EXPECT_EQ(prefs().GetAllPrefs().value("GettingStartedAddFile"), "2");

    prefs().saveNonDefaultValuesAfterLoad();
    // Only the two keys that differ from their defaults are written, not all six that were loaded.
    EXPECT_THAT(keysOf("SetValue"), ElementsAre("GettingStartedAddFile", "IgnoredUpdates"));
    EXPECT_THAT(host.messages.last("SetValue").texts("*"),
                ElementsAre(host::Preferences::kHome, "IgnoredUpdates", ",PAINT,DRAW", "false", "true"));

    // The reset changes the memory only: the step is back at 0 there, while the service still has
    // 2.
    prefs().resetPrefs();
    EXPECT_EQ(prefs().GetDefaultPrefs().value("GettingStartedAddFile"), "0");
    EXPECT_FALSE(prefs().checkIfUpdateIgnored("DRAW"));
    EXPECT_EQ(host.preferences.get("GettingStartedAddFile"), "2");
}

TEST_F(Preferences, AWriteSucceedsOnlyOnTheExactReply) {
    start();
    EXPECT_TRUE(prefs().setPref("key", "value", true));
    EXPECT_TRUE(prefs().saveAllPrefs());
    // The whole reply is compared, so another case, a trailing space or an empty text each count
    // as a failure.
    for (const char* reply : {"success", "Success ", ""}) {
        host.setReply("SetValue", reply);
        EXPECT_FALSE(prefs().setPref("key", "value", true)) << reply;
    }
    prefs().client()->clearPrefCache(true);
    EXPECT_THAT(host.messages.last("ClearPrefCache").xml().childNames(), ElementsAre("appID", "encrypted", "global"));
}

TEST_F(Preferences, AReaderNeverSeesTheIgnoredUpdatesHalfRebuilt) {
    start();
    host.setRecording(false);
    // The name has to be in the list before the reader starts, or its first look could come before
    // the writer's first round.
    context().updateStartGuideContentStatus(kPrefIgnoredUpdates, "PAINT");

    // Declared before the thread so that it outlives it: if the assertion below fails, the test
    // returns and the writer is joined while still using the flag.
    std::atomic<bool> bDone = false;
    std::jthread writer([&] {
        for (int round = 0; round < 50; ++round) {
            // Each list, from 0,PAINT to 49,PAINT, holds the name. A reader could miss it only if
            // it saw a list that was emptied and not yet filled again.
            context().updateStartGuideContentStatus(kPrefIgnoredUpdates, std::to_string(round) + ",PAINT");
        }
        bDone = true;
    });
    while (!bDone) {
        ASSERT_TRUE(prefs().checkIfUpdateIgnored("PAINT"));
    }
}

TEST_F(Preferences, AShowSwitchIsOnOnlyForOneAndNeverCached) {
    start();
    const NotificationsFilter& timeline = *context().m_timelineNotificationsFilter;
    const NotificationsFilter& tray = *context().m_trayNotificationsFilter;

    // An unknown type is refused without asking the service, as the next line shows.
    EXPECT_FALSE(timeline.canShowNotification("com.example.unknown"));
    EXPECT_FALSE(host.messages.has("GetValue"));
    EXPECT_TRUE(timeline.canShowNotification(types::kEnterpriseFolder));
    for (const std::string value : {"0", "1", "true", "", "Failure"}) {
        // The filter stays the same while the value changes, so a cached answer would be wrong as
        // soon as 1 follows 0.
        host.preferences.set("files.general.showTimelineNotifications", value, host::Preferences::kShowSwitches);
        EXPECT_EQ(timeline.canShowNotification(types::kEnterpriseFolder), value == "1") << value;
    }
    // The timeline's switch was last set to something other than 1; the tray has a key of its own
    // and is not affected.
    EXPECT_TRUE(tray.canShowNotification(types::kEnterpriseFolder));
    EXPECT_EQ(keysOf("GetValue").back(), "files.general.showTrayNotifications");
}

TEST_F(Preferences, TheLocalConfigurationGivesPropertiesAndRedirections) {
    // Holds the doubtful cases on purpose: of two properties or links with the same name the first
    // wins, an empty property gives the caller's default, an empty target leaves the URL alone,
    // and a namespace without a name can't be asked for.
    support::writeFile(home / "config.xml", R"(<OvraConfig>
        <config>
            <namespace name="n"><p name="a">one</p><p name="a">two</p><!-- c --><p name="empty"/></namespace>
            <namespace><p name="a">nameless</p></namespace>
        </config>
        <redirections><hostRedirections>
            <link><from>https://a.com/page</from><to>https://b.com/other</to></link>
            <link><from>https://a.com:81</from><to>http://c.com</to></link>
            <link><from>a.com</from><to>d.com</to></link>
            <link><from>a.com</from><to>late.com</to></link>
            <link><from>e.com</from><to/></link>
        </hostRedirections></redirections></OvraConfig>)");
    // Given before the start, since the properties below are read without a further call to
    // initLocalConfig.
    host.preferences.setLocalConfigPath(home / "config.xml");
    start();
    PrefsManagerWrapper& client = *prefs().client();

    EXPECT_EQ(client.getNamespaceProperty("n", "a", "none"), "one");
    EXPECT_EQ(client.getNamespaceProperty("n", "empty", "none"), "none");
    EXPECT_EQ(client.getNamespaceProperty("", "a", "none"), "none");
    for (const auto& [url, redirected] : std::vector<std::pair<std::string, std::string>>{
             {"https://a.com/page?q=1", "https://b.com/other?q=1"},
             {"https://a.com:81/x", "http://c.com/x"},
             {"ftp://a.com/x", "ftp://d.com/x"},
             {"a.com/x", "d.com/x"},
             {"https://e.com/", "https://e.com/"},
             {"", ""},
         }) {
        EXPECT_EQ(client.getRedirectionUrl(url), redirected);
    }

    host.preferences.setLocalConfigPath(home / "missing.xml");
    EXPECT_FALSE(client.initLocalConfig());
}

// A preference service that stores each value a little after it is asked to, as one that writes to disk does, while
// host threads change the preferences and others reload them meanwhile. A reload must never put back in memory what
// the service held before it had a change of the module's, and once all that the module posted has arrived, the
// service must hold exactly what the module holds.
// What a row plays on: the host, and the number of values that the service has begun to store.
struct Stage {
    host::Host& host;
    const std::atomic<int>& stores;
};

struct SlowStore {
    const char* name;
    // A plain function pointer, so the lambdas of the rows capture nothing and get what they need
    // through the stage.
    void (*play)(const Stage& stage);
    std::map<std::string, std::string> expected;  // by key; the ignored updates as a sorted list
};

// GoogleTest finds this overload by the type's namespace and prints the row's name instead of its
// bytes.
void PrintTo(const SlowStore& row, std::ostream* out) {
    *out << row.name;
}

// The first two rows spell out product-0 to product-5, so a change here has to be made there too.
constexpr int kIgnoredCount = 6;

using Changes = std::vector<std::function<void()>>;

// Each change on a thread of its own: one after another, all at once, or each as soon as the one before has begun to
// store a value (or has returned without one), so that it runs while that value is still on its way.
void inTurn(const Changes& changes) {
    for (const std::function<void()>& change : changes) {
        // Joined at once, so the next change starts only after this one has returned.
        std::jthread(change).join();
    }
}

void atOnce(const Changes& changes) {
    // Its destructor joins the threads, so the function returns only when all the changes have.
    std::vector<std::jthread> threads;
    for (const std::function<void()>& change : changes) {
        threads.emplace_back(change);
    }
}

void overlapping(const Stage& stage, const Changes& changes) {
    std::vector<std::jthread> threads;
    for (const std::function<void()>& change : changes) {
        // Read before the thread starts. Later, a quick store might already be included and the
        // wait below would not see the count rise.
        const int stores = stage.stores;
        // Owned by the thread and by this round together, because the thread may still run when
        // the round is over.
        auto bReturned = std::make_shared<std::atomic<bool>>(false);
        threads.emplace_back([change, bReturned] {
            change();
            *bReturned = true;
        });
        EXPECT_TRUE(support::eventually([&] { return stage.stores > stores || *bReturned; }));
    }
}

// An update is clicked by its context, the product's id.
std::string ignoredId(int index) {
    return "product-" + std::to_string(index);
}

Changes ignores(host::Host& host) {
    Changes all;
    for (int index = 0; index < kIgnoredCount; ++index) {
        // The index is copied because the loop is over when the change runs. The host is only
        // referred to and must outlive the list.
        all.emplace_back([&host, index] { host.view.clickRequest(ignoredId(index), 0); });
    }
    return all;
}

enum GuideMove { kVisit, kSkip, kClick };

// The user's moves on the guide's first step.
Changes onTheAppsStep(host::View& view, const std::vector<GuideMove>& moves) {
    Changes all;
    for (const GuideMove move : moves) {
        all.emplace_back([&view, move] {
            switch (move) {
                case kVisit:
                    view.visitPanel("AppsPanel_BL");
                    break;
                case kSkip:
                    view.skipGuideStep("AppsPanel_UI");
                    break;
                case kClick:
                    view.clickGuideStep("AppsPanel_UI");
                    break;
            }
        });
    }
    return all;
}

const SlowStore kSlowStores[] = {
    {"IgnoredUpdatesEachWhileTheLastIsStored",
     [](const Stage& stage) { overlapping(stage, ignores(stage.host)); },
     {{kPrefIgnoredUpdates, "product-0,product-1,product-2,product-3,product-4,product-5"}}},
    {"IgnoredUpdatesAllAtOnce",
     [](const Stage& stage) { atOnce(ignores(stage.host)); },
     {{kPrefIgnoredUpdates, "product-0,product-1,product-2,product-3,product-4,product-5"}}},
    {"AGuideStepSkippedThenVisitedAndClicked",
     [](const Stage& stage) {
         // The skip comes first, and neither the visit nor the click after it may change the step
         // again.
         overlapping(stage, onTheAppsStep(stage.host.view, {kSkip, kVisit, kClick}));
     },
     {{"GettingStartedDownloadUpdate", kStepSkipped}}},
    {"AGuideStepDoneThenSkipped",
     [](const Stage& stage) {
         // The skip must win over a visit on either side of it, even while the value of the one
         // before is still being stored.
         overlapping(stage, onTheAppsStep(stage.host.view, {kVisit, kSkip, kVisit}));
     },
     {{"GettingStartedDownloadUpdate", kStepSkipped}}},
    {"NotificationsExistAtSignIn",
     [](const Stage& stage) {
         host::Host& host = stage.host;
         inTurn({[&host] { host.container.signOut(); }, [&host] { host.openPanel(); }});
         // The first page marks it once its entries are on their way to the view.
         EXPECT_TRUE(support::eventually([&host] { return host.preferences.get(kPrefNotificationsExist) == "1"; }));
     },
     {{kPrefNotificationsExist, "1"}}},
    {"NotificationsExistAtSignOutAndBackIn",
     [](const Stage& stage) {
         host::Host& host = stage.host;
         inTurn({[&host] { host.container.signOut(); },
                 [&host] {
                     // With the engine emptied there is nothing to show on the way back in, so the
                     // mark ends at 0. The row above keeps its stored entry and ends at 1.
                     host.engine.clear();
                     host.openPanel();
                 }});
     },
     {{kPrefNotificationsExist, "0"}}},
};

class SlowPreferenceService : public Preferences, public ::testing::WithParamInterface<SlowStore> {
protected:
    static constexpr auto kStoreTime = std::chrono::milliseconds(30);

    // The keys that are compared at the end; a preference that is not listed here is not covered
    // by the suite.
    static std::vector<std::string> keys() {
        std::vector<std::string> all;
        for (const GuideStep& step : kGuideSteps) {
            all.emplace_back(step.prefKey);
        }
        all.emplace_back(kPrefNotificationsExist);
        all.emplace_back(kPrefIgnoredUpdates);
        return all;
    }

    // What the module holds in memory, and what the service holds, once everything that the module posted until now
    // has arrived: a value posted after them takes the same road and comes last.
    std::map<std::string, std::string> inMemory() const {
        // Despite the name, this gives the values in use now, changes included.
        const HomePrefsStructure values = prefs().GetDefaultPrefs();
        std::map<std::string, std::string> all;
        for (const std::string& key : keys()) {
            all[key] = values.value(key);
        }
        return all;
    }

    std::map<std::string, std::string> inServiceOnceDelivered() {
        // A new number for each call, so that a marker from an earlier one can't be taken for this
        // one.
        const std::string marker = std::to_string(++m_barriers);
        prefs().client()->postValue("Barrier", marker, false);
        // ASSERT_TRUE returns without a value and so can't stand directly in a function that
        // returns a map. When it fails, it leaves only the lambda, and the code below still runs.
        [&] { ASSERT_TRUE(support::eventually([&] { return host.preferences.get("Barrier") == marker; })); }();
        std::map<std::string, std::string> all = inMemory();  // the defaults, for keys that were never stored
        for (const std::string& key : keys()) {
            if (const std::optional<std::string> value = host.preferences.get(key)) {
                all[key] = *value;
            }
        }
        return all;
    }

    static std::string sorted(const std::string& list) {
        // The order of the ids depends on which thread came first, so the lists are compared
        // sorted and without duplicates.
        std::set<std::string> ids;
        for (const std::string& id : StringUtils::Split(list, ",")) {
            ids.insert(id);
        }
        std::string text;
        for (const std::string& id : ids) {
            // An empty id sorts first and adds nothing, not even a comma: the list ,b,a gives a,b.
            text += (text.empty() ? "" : ",") + id;
        }
        return text;
    }

    int m_barriers = 0;
    std::atomic<int> m_stores = 0;
};

TEST_P(SlowPreferenceService, LosesNoChangeAndEndsAsTheModuleHoldsIt) {
    std::vector<host::Notification> updates;
    for (int index = 0; index < kIgnoredCount; ++index) {
        updates.push_back(samples::appUpdate("u" + std::to_string(index), ignoredId(index)));
    }
    for (const std::string& key : keys()) {
        // Gives the service an old value for each key, which a reload at the wrong moment could
        // put back over a newer change.
        host.preferences.set(key, key == kPrefIgnoredUpdates ? "" : "0");  // as a user of an earlier visit has them
    }
    host.engine.store(samples::entry("stored"));
    openPanel();
    // The products of these updates carry the ids that the rows click on, so both sides have to
    // use ignoredId.
    publish(updates);
    host.view.skipGuideStep("FontsPanel_UI");  // so that a visit to its panel only reloads
    // The count rises before the pause, so overlapping can start the next change while this value
    // is on its way. Returning no reply leaves the message to the host, which then stores the
    // value.
    host.setHook("SetValue", [this](const host::Message&) -> std::optional<std::string> {
        ++m_stores;
        std::this_thread::sleep_for(kStoreTime);  // the service takes its time, then stores
        return std::nullopt;
    });

    std::atomic<bool> bPlaying = true;
    std::vector<std::jthread> reloaders;
    for (int index = 0; index < 2; ++index) {
        reloaders.emplace_back([&] {
            // Reloads at least once, even if the play is over before the thread gets to run.
            do {
                host.view.visitPanel("FontsPanel_BL");
            } while (bPlaying);
        });
    }
    GetParam().play({host, m_stores});
    // Has to come before the threads are joined, as their loops end only on this flag. They must
    // be finished before the comparison, so that no reload is at work while the two sides are
    // read.
    bPlaying = false;
    reloaders.clear();

    const std::map<std::string, std::string> stored = inServiceOnceDelivered();
    // Checks all the keys, also those for which the row names no value.
    EXPECT_EQ(stored, inMemory());
    for (const auto& [key, value] : GetParam().expected) {
        EXPECT_EQ(key == kPrefIgnoredUpdates ? sorted(stored.at(key)) : stored.at(key), value) << key;
    }
    // The reloads visited this step's panel all the time, and its skip from before the play must
    // still stand.
    EXPECT_EQ(stored.at("GettingStartedAddFont"), kStepSkipped);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, SlowPreferenceService, ::testing::ValuesIn(kSlowStores),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace RoriZazurOZ
