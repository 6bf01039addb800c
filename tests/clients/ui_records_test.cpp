/*
 * Pins down the XML text of the client UI records, and how that text is read back. Each round trip
 * fills a record, lets expectRoundTrip compare its output with the exact text expected, and parses
 * that output into a second record that must equal the first. Because whole texts are compared, a
 * change to an element's name, its place or a written default shows up here. Later tests cover
 * missing, empty and odd elements, and expectTexts checks the function pairs that turn enumerators
 * into texts and back.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "applet/recording_host.h"
#include "clients/alert_data.h"
#include "clients/alert_with_list_data.h"
#include "clients/dock_data.h"
#include "clients/header_bar_data.h"
#include "clients/notification_icon_data.h"
#include "clients/pin_data.h"
#include "clients/status_bar_data.h"
#include "clients/tray_notification_data.h"

namespace RoriZazurOZ {
namespace {

// Belongs together with kReceiverXml below: the three values here must be the texts of id, version
// and instanceId there, in that order.
const ActionReceiverClientInfo kReceiver{"home", "3.1", "i1"};
const std::string kReceiverXml =
    "<ActionReceiverClientInfo><id>home</id><version>3.1</version><instanceId>i1</instanceId></"
    "ActionReceiverClientInfo>";

// Checks the written text, then that parsing it gives an equal record, then that text which is no
// XML gives a record equal to a default one. A record type needs toXmlString, operator==, a
// default constructor and a constructor from a string to be used here.
template <typename Record>
void expectRoundTrip(const Record& record, const std::string& xml) {
    // Only the written text goes through compact; the expected one is compared as it stands and
    // must already have that form.
    EXPECT_EQ(compact(record.toXmlString()), xml);
    EXPECT_TRUE(Record(record.toXmlString()) == record) << xml;
    EXPECT_TRUE(Record("not XML") == Record());
}

TEST(UiRecords, AlertRoundTrips) {
    AlertData alert;
    alert.visibilityState = AlertData::ScrimType::SignIn;
    alert.showIcon = true;
    alert.iconType = AlertData::AlertIconType::Warn;
    // The angle bracket must be escaped in the output and come back as one character.
    alert.titleText = "a<b";
    alert.alertText = "text";
    alert.onActionMessage = "Retry";
    alert.context = "c";
    alert.okText = "Yes";
    alert.cancelText = "No";
    alert.receiver = kReceiver;
    // Elements come in the record's own order, not in that of the assignments: visibilityState is
    // set first but written last before the receiver. isModal was never set and still appears, as
    // false.
    expectRoundTrip(alert,
                    "<AlertData><showIcon>true</showIcon><iconType>warn</iconType><titleText>a&lt;b</titleText>"
                    "<alertText>text</alertText><isModal>false</isModal><onActionMessage>Retry</onActionMessage>"
                    "<context>c</context><okText>Yes</okText><cancelText>No</cancelText>"
                    "<visibilityState>signin</visibilityState>" +
                        kReceiverXml + "</AlertData>");
}

TEST(UiRecords, TrayNotificationRoundTrips) {
    TrayNotificationData tray;
    tray.iconType = TrayNotificationData::NotificationIconType::App;
    tray.message = "m";
    tray.title = "t";
    tray.onActionMessage = "Open";
    tray.context = "c";
    tray.receiver = kReceiver;
    tray.contextHasLocalizationInfo = true;
    // The title precedes the message here although it was assigned later, and the receiver comes
    // after contextHasLocalizationInfo.
    expectRoundTrip(tray,
                    "<TrayNotificationData><iconType>app</iconType><title>t</title><message>m</message>"
                    "<onActionMessage>Open</onActionMessage><context>c</context>"
                    "<contextHasLocalizationInfo>true</contextHasLocalizationInfo>" +
                        kReceiverXml + "</TrayNotificationData>");
}

TEST(UiRecords, ListAlertRoundTrips) {
    AlertWithListData alert;
    alert.type = AlertWithListData::AlertType::Float;
    alert.title = "t";
    alert.heading = "h";
    alert.subHeading = "s";
    alert.picture = "p";
    alert.iconType = AlertWithListData::AlertWithListIconType::App;
    alert.onActionMessage = "Act";
    alert.context = "c";
    alert.sendViaMainThread = true;
    alert.okText = "Yes";
    alert.cancelText = "No";
    alert.tertiatyButtonText = "Later";
    alert.linkText = "l";
    alert.receiver = kReceiver;
    // The values are heading, subheading, link text, context, action message and icon. The XML
    // puts the icon before the context, so the two orders must not be mixed up.
    alert.addMessageDetails({"h1", "s1", "l1", "c1", "Act1", AlertWithListData::AlertTextIcon::Warning});
    // An entry of defaults is written too, with empty elements and the icon none, so the list
    // keeps its length when it is read back.
    alert.addMessageDetails({});
    // The receiver stands in the middle here, between context and okText. The icon is written App,
    // while the tray notification writes app, so texts can't be carried over from one record to
    // another.
    expectRoundTrip(alert,
                    "<AlertWithList><type>float</type><title>t</title><heading>h</heading><subHeading>s</subHeading>"
                    "<picture>p</picture><linkText>l</linkText><iconType>App</iconType>"
                    "<onActionMessage>Act</onActionMessage><sendViaMainThread>true</sendViaMainThread>"
                    "<context>c</context>" +
                        kReceiverXml +
                        "<okText>Yes</okText><cancelText>No</cancelText><tertiatyButtonText>Later</tertiatyButtonText>"
                        "<messages><message><heading>h1</heading><subHeading>s1</subHeading><linkText>l1</linkText>"
                        "<iconType>warning</iconType><context>c1</context><onActionMessage>Act1</onActionMessage>"
                        "</message><message><heading/><subHeading/><linkText/><iconType>none</iconType><context/>"
                        "<onActionMessage/></message></messages></AlertWithList>");
}

TEST(UiRecords, StatusBarRoundTrips) {
    StatusBarData bar;
    bar.imageType = StatusBarData::ImageType::Spinner;
    bar.message = "m";
    // Progress is a text, percent sign included, and not a number.
    bar.progress = "40%";
    bar.actionType = StatusBarData::ActionType::Resume;
    bar.actionText = "Go";
    bar.receiver = kReceiver;
    bar.onActionMessage = "Act";
    bar.context = "c";
    expectRoundTrip(bar,
                    "<StatusBar><message>m</message><progress>40%</progress><actionText>Go</actionText>"
                    "<imageType>spinner</imageType><actionType>resume</actionType>"
                    "<onActionMessage>Act</onActionMessage><context>c</context>" +
                        kReceiverXml + "</StatusBar>");
}

// The defaults matter as much as the values set: a default dock shows its count, a default
// notification icon does not.
TEST(UiRecords, BadgesRoundTrip) {
    DockData dock;
    // A negative count must come through unclamped.
    dock.count = -3;
    expectRoundTrip(dock, "<Dock><showCount>true</showCount><count>-3</count></Dock>");

    // A default pin has index -1, and so has one made from text that is no XML. A parsed pin
    // without an index has 0 instead, as a later test checks.
    expectRoundTrip(PinData(), "<PinData><type>none</type><index>-1</index></PinData>");

    NotificationIconData icon;
    icon.count = 7;
    expectRoundTrip(icon,
                    "<NotificationIconData><iconType>normal</iconType><showCount>false</showCount><count>7</count>"
                    "</NotificationIconData>");
}

// A parsed bar offers its values twice, by element name through getData and as fields. Once a
// field has changed, the output must hold the new value, and hold it in a single progress element.
TEST(UiRecords, AParsedHeaderBarWritesItsFieldsOnceWithTheirPresentValues) {
    const auto document = [](const std::string& progress) {
        return "<HeaderBar><actionMessage>Act</actionMessage><zone>z</zone><progress>" + progress +
               "</progress><showButton>true</showButton><buttonText>Go</buttonText><glowIcon>false</glowIcon>"
               "<color>5</color><headerBarState>3</headerBarState></HeaderBar>";
    };
    HeaderBarData bar(document("old"));
    // True for this document although it has no element for a receiver; a default bar answers
    // false below.
    EXPECT_TRUE(bar.hasActionReceiver());
    EXPECT_EQ(bar.getData("progress"), "old");
    EXPECT_TRUE(bar.showButton);

    bar.progress = "new";
    EXPECT_EQ(compact(bar.toXmlString()), document("new"));
    EXPECT_FALSE(HeaderBarData().hasActionReceiver());
}

// An absent element is read like an empty one, which differs from keeping the default: a default
// dock shows its count, but one parsed without showCount does not.
TEST(UiRecords, MissingAndMalformedElementsReadAsEmptyTexts) {
    EXPECT_FALSE(DockData("<Dock><count>1</count></Dock>").showCount);
    // Case counts: the record writes true in lower case, and TRUE is read as false.
    EXPECT_FALSE(DockData("<Dock><showCount>TRUE</showCount></Dock>").showCount);
    EXPECT_EQ(PinData("<PinData/>").index, 0);
    // Leading digits are used and the rest is dropped, while the missing text above gives 0.
    EXPECT_EQ(PinData("<PinData><index>12th</index></PinData>").index, 12);
    // The state 3 survives in the test above, but 7 and 02 both end as 0, so 02 is not read as the
    // number 2.
    for (const std::string state : {"7", "02"}) {
        EXPECT_EQ(HeaderBarData("<HeaderBar><headerBarState>" + state + "</headerBarState></HeaderBar>").headerBarState,
                  0);
    }

    AlertData onlyReceiver;
    onlyReceiver.receiver = kReceiver;
    // The receiver is found at a deeper level and under a root of another name, while okText under
    // that root is not taken over.
    EXPECT_TRUE(AlertData("<Other><okText>no</okText><deep>" + kReceiverXml + "</deep></Other>") == onlyReceiver);
}

TEST(UiRecords, AListEntryWithoutAnIconHasNoneButAnEmptyIconWarns) {
    // The message directly under the root is not part of the list, so two entries are expected and
    // not three.
    const AlertWithListData alert(
        "<AlertWithList><message/><messages><message/><message><iconType/></message></messages></AlertWithList>");
    ASSERT_EQ(alert.messages.size(), 2U);
    EXPECT_EQ(alert.messages[0].iconType, AlertWithListData::AlertTextIcon::None);
    // An empty text matches no icon text and gets the fallback, which is warning for this
    // enumeration. Without the element there is no text to look up, and the entry stays at None.
    EXPECT_EQ(alert.messages[1].iconType, AlertWithListData::AlertTextIcon::Warning);
}

// `texts` lists the enumeration by value, with null for a value that has no text.
template <typename Enum>
void expectTexts(std::string (*write)(Enum), Enum (*read)(const std::string&), const std::vector<const char*>& texts,
                 int fallback) {
    SCOPED_TRACE(texts.front());
    // The place in the list is the enumerator's number: for warn, panel the value 0 must write
    // warn and 1 must write panel. An enumerator added in the middle needs its text at the same
    // place.
    for (int value = 0; const char* text : texts) {
        const auto enumerator = static_cast<Enum>(value++);
        // A value without a text writes the fallback's: in the list alert's icon types the null at
        // place 3 gives AppsError, from place 0. That text belongs to another value, so reading it
        // back is skipped.
        EXPECT_EQ(write(enumerator), text != nullptr ? text : texts[fallback]);
        if (text != nullptr) {
            EXPECT_EQ(read(text), enumerator);
        }
    }
    // A number outside the enumeration is also written as the fallback.
    EXPECT_EQ(write(static_cast<Enum>(-1)), texts[fallback]);
    // None of the lists below has Modal with a capital, so it is unknown to each of them. For the
    // scrim type it also shows that case counts, as modal is value 0 but the fallback is 3.
    EXPECT_EQ(read("Modal"), static_cast<Enum>(fallback));
}

TEST(UiRecords, EnumerationsHaveTheirTextsAndFallbacks) {
    using List = AlertWithListData;
    // The number after each list is the place of its fallback, here 3 for no_network.
    expectTexts(AlertData::getStringOfScrimType, AlertData::getScrimTypeFromString,
                {"modal", "hide_modal", "hide_no_network", "no_network", "signin", "generic", "no_network_retryafter"},
                3);
    expectTexts(AlertData::getStringOfAlertIconType, AlertData::getAlertIconTypeFromString, {"warn", "panel"}, 1);
    expectTexts(TrayNotificationData::getStringOfIconType, TrayNotificationData::getIconTypeFromString,
                {"info", "warning", "error", "app"}, 0);
    expectTexts(List::getStringOfAlertType, List::getAlertTypeFromString,
                {"float", "modal", "modal_noTitle", "modal_noTitle_float"}, 1);
    expectTexts(List::getStringOfIconType, List::getIconTypeFromString,
                {"AppsError", "FontsError", "FilesError", nullptr, "App"}, 0);
    expectTexts(List::getStringOfIconTextType, List::getIconTextTypeFromString, {"none", "warning"}, 1);
    expectTexts(StatusBarData::getStringOfImageType, StatusBarData::getImageTypeFromString,
                {"none", "spinner", "pause"}, 0);
    expectTexts(StatusBarData::getStringOfActionType, StatusBarData::getActionTypeFromString,
                {"none", "pause", "resume"}, 0);
    expectTexts(PinData::getStringOfPinType, PinData::getPinTypeFromString, {"none", "error"}, 0);
    expectTexts(NotificationIconData::getStringOfIconType, NotificationIconData::getIconTypeFromString,
                {"sync", "syncerror", "syncpaused", "offline", "normal"}, 4);

    // Text can be written but not read back: its text gives None. That keeps it out of the list
    // above, where each text must lead back to its own value.
    EXPECT_EQ(StatusBarData::getStringOfActionType(StatusBarData::ActionType::Text), "text");
    EXPECT_EQ(StatusBarData::getActionTypeFromString("text"), StatusBarData::ActionType::None);
}

}  // namespace
}  // namespace RoriZazurOZ
