#include <cstdlib>

#include "support/linked_panel_test.h"
#include "support/panel_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using HostTest = support::PanelTest;

TEST_F(HostTest, LoadsInitialisesAndFinalisesTheModule) {
    start();
    EXPECT_THAT(host.log.waitFor("Initialize called").text, HasSubstr("<appletID>VeziVavov_BL</appletID>"));
    EXPECT_EQ(host.send("NoSuchMessage"), "");
    EXPECT_TRUE(host.stop());
    EXPECT_EQ(host.log.count("Finalize called"), 1);
}

using LinkedHostTest = support::LinkedPanelTest;

TEST_F(LinkedHostTest, RunsTheModuleInsideTheProgram) {
    start();
    const MessageStruct unknown{2, "Applet", "", "", "", "", "", "", "NoSuchMessage", ""};
    EXPECT_STREQ(::processMessage(&unknown, nullptr), "");
    EXPECT_TRUE(host.log.has("NoSuchMessage"));
}

TEST_F(HostTest, SaysWhyAFileIsNoModule) {
    EXPECT_THAT([&] { host::loadModule(home / "absent.so"); },
                ThrowsMessage<std::runtime_error>(HasSubstr("no module at " + home / "absent.so")));
    support::writeFile(home / "text.so", "no library");
    EXPECT_THAT([&] { host::loadModule(home / "text.so"); },
                ThrowsMessage<std::runtime_error>(HasSubstr("cannot load")));
}

TEST_F(HostTest, TheFakeOpenerTakesNotes) {
    ASSERT_EQ(std::system("xdg-open 'https://a.example/?q=%s&r=\\n'"), 0);
    EXPECT_THAT(waitForOpened(), ElementsAre("https://a.example/?q=%s&r=\\n"));
}

}  // namespace
