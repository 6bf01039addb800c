/*
 * Prints texts that carry a credential through the host's printable records and its exception, and
 * checks that a marker stands where the secret was.
 */
#include "host/secrets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/host.h"

namespace host {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::PrintToString;

TEST(Secrets, NothingPrintedCarriesOne) {
    ModuleLink link;
    Container container(link);
    container.setUser("u", "hush-token");
    container.setProxyCredentials("u", "hush<&\"word");

    // The last text holds a token that the container was never given, so it has to be recognised
    // by its form.
    for (const std::string& text : {
             container.answer({.name = "GetUserProfileXml"}),
             container.answer({.name = "GetProxyCredentials"}),
             std::string("password hush<&\"word"),
             std::string("<proxyPassword>hush&lt;&amp;\"word</proxyPassword>"),
             std::string("<val>Bearer hush-unknown</val>"),
         }) {
        // Without the secret in the input, the check below would prove nothing.
        ASSERT_THAT(text, HasSubstr("hush"));
        for (const std::string& printed :
             {PrintToString(Message{.body = text}), PrintToString(LogLine{.text = text}),
              PrintToString(WebRequest{.body = text}), std::string(Missing(text).what())}) {
            EXPECT_THAT(printed, AllOf(HasSubstr("withheld"), Not(HasSubstr("hush"))));
        }
    }
    // Harmless text must still be printed in full.
    EXPECT_THAT(PrintToString(Message{.body = "<count>2</count>"}), HasSubstr("<count>2</count>"));
}

}  // namespace
}  // namespace host
