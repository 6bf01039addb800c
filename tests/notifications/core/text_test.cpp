/*
 * Checks the helpers that turn payload text into something the view can show and a link's id into
 * a number. Each test hands literal input straight to one helper, so no panel is opened and no
 * state is shared. Most edge cases sit in tables, where a new one needs only another row.
 */
#include <gtest/gtest.h>

#include "notifications/core/actions.h"
#include "notifications/core/notification_base.h"
#include "notifications/core/notifications_util.h"

namespace RoriZazurOZ {
namespace {

// The ampersand of text that already looks escaped is escaped as well. Otherwise decoding would
// turn that text into a bare ampersand and not give back the original.
TEST(TextEncoding, EscapesFiveCharactersAndCanBeUndone) {
    const std::string raw = "<a b=\"c\" d='é'>&amp;</a>";
    std::string text = raw;
    EXPECT_TRUE(NotificationsUtil::encode(text));
    EXPECT_EQ(text, "&lt;a b=&quot;c&quot; d=&apos;é&apos;&gt;&amp;amp;&lt;/a&gt;");
    EXPECT_EQ(NotificationsUtil::decoded(text), raw);
}

// Removal must go on until no script is left, because taking one out can make another. In "joined
// by a removal", dropping the inner empty script brings "scr" and "ipt" together as a new opening
// tag, and only a second removal leaves "ab".
TEST(ScriptRemoval, LeavesNoScriptAndAllElse) {
    const struct {
        const char* situation;
        const char* html;
        const char* expected;
    } cases[] = {
        {"a child element", "<p>a<script>x()</script>b</p>", "<p>ab</p>"},
        {"an empty child element", "<p>a<script src='x'/>b</p>", "<p>ab</p>"},
        {"the root", "<script>x()</script>", ""},
        {"capitals in XML", "<p>a<SCRIPT>x()</SCRIPT>b</p>", "<p>ab</p>"},
        {"CDATA", "<p><![CDATA[a<script>x()</script>b]]></p>", "<p><![CDATA[ab]]></p>"},
        {"two in HTML", "a<br><script>x</script>b<script>y</script>c", "a<br>bc"},
        {"attributes and mixed case", "a<ScRiPt\nsrc=x></sCrIpT >b", "ab"},
        {"a slash for a blank", "a<script/src=x></script>b", "ab"},
        {"never closed", "a<script>x()", "a"},
        {"cut off in the tag", "a<script", "a"},
        {"joined by a removal", "a<scr<script></script>ipt>x()</script>b", "ab"},
        {"joined twice over", "a<s<scr<script></script>ipt></script>cript>x()</script>b", "ab"},
        {"completed by a removal", "a<script<script></script>>x()</script>b", "ab"},
        {"one inside another", "<p>a<script>x<script>y</script>z</script>b</p>", "<p>ab</p>"},
        {"made by an entity", "<!DOCTYPE p [<!ENTITY e '&#60;SCRIPT>x()&#60;/SCRIPT>'>]><p>a&e;<script/>b</p>",
         "<p>ab</p>"},
        {"a stray closing tag", "a</script>b<script>x</script>c", "a</script>bc"},
        {"a longer name", "a<br><scripture>b</scripture>", "a<br><scripture>b</scripture>"},
    };
    for (const auto& [situation, html, expected] : cases) {
        std::string text = html;
        EXPECT_TRUE(NotificationsUtil::escapeHTMLString(text)) << situation;
        EXPECT_EQ(text, expected) << situation;
    }

    // The double blank and the single quotes would reveal a text that was parsed and written out
    // afresh although it held no script.
    const std::string clean = "<p  class='x'><b>a</b> <i>b</i></p>";
    std::string text = clean;
    EXPECT_FALSE(NotificationsUtil::escapeHTMLString(text));
    EXPECT_EQ(text, clean);
}

// The limit counts UTF-8 bytes and leaves out the dots. Each Japanese character takes three bytes,
// so a limit of 5 keeps one and 6 keeps two, while an emoji of four bytes does not fit into 3.
TEST(Truncation, CutsAtABlankOrBetweenCharacters) {
    const struct {
        const char* name;
        std::size_t limit;
        const char* expected;
    } cases[] = {
        {"alpha", 5, "alpha"},
        {"alpha bravo delta", 12, "alpha bravo..."},
        {"alphabet", 5, "alpha..."},
        {" alphabet", 3, "..."},
        {"日本語", 5, "日..."},
        {"日本語", 6, "日本..."},
        {"😀😀", 3, "..."},
    };
    for (const auto& [name, limit, expected] : cases) {
        EXPECT_EQ(NotificationBase::getTruncatedName(name, limit), expected);
    }
}

// Zero is the number of a real link, so a failed reading needs a result of its own.
TEST(ItemIndex, TextWithoutANumberIsNotButtonZero) {
    EXPECT_EQ(leadingNumber("0"), 0);
    EXPECT_EQ(leadingNumber(" -12px"), -12);
    for (const char* text : {"", " ", "-", "undefined"}) {
        EXPECT_EQ(leadingNumber(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace RoriZazurOZ
