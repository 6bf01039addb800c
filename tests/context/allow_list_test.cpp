/*
 * Checks which addresses an allow-list entry lets through. Each table row holds an entry with the
 * URLs it must admit and those it must refuse, and many refused ones contain the entry's text but
 * lead to another host.
 */
#include "context/allow_list.h"

#include <vector>

#include <gtest/gtest.h>

namespace RoriZazurOZ {
namespace {

TEST(AllowList, AdmitsTheNamedHostsAndNoLookAlike) {
    const struct {
        const char* entry;
        std::vector<const char*> admitted;
        std::vector<const char*> refused;
    } cases[] = {
        {"https://a.com",
         {"https://a.com", "https://a.com/x", "https://a.com?q", "https://a.com:8443/", "https://a.com/@me"},
         {"https://a.com.evil.net", "https://a.community", "https://a.com@evil.net", "https://a.com:1@evil.net/",
          "https://a.com:1.evil.net", "http://a.com", "https://A.com", "https://evil.net/https://a.com", ""}},
        {"https://a.com:80", {"https://a.com:80/"}, {"https://a.com:8080/"}},
        {"https://a.com/files", {"https://a.com/files/1", "https://a.com/files?x"}, {"https://a.com/other"}},
        {"https://xx.a.com",
         {"https://a.com", "https://b.a.com/x", "https://c.b.a.com/?q=.a.com", "https://xx.a.com?q"},
         {"https://evila.com", "https://evil.net?.a.com", "https://evil.net#.a.com", "https://evil.net\\.a.com",
          "https://evil.net/.a.com", "https://me@b.a.com", "https://b.a.com.evil.net", "https://xx.a.com.evil.net",
          "https://a.com.a.com", "https://b.a.com?q", "https://b.a.com:8443", "http://b.a.com", "https://.com",
          "https://"}},
        {"https://cdn.xx.a.com", {"https://cdn.1.a.com"}, {"https://cdn.evila.com", "https://b.a.com"}},
        {"https://maxx.com", {"https://maxx.com/x"}, {"https://malware.com", "https://ma.evil.com"}},
        {"https://a-xx.co.uk", {"https://a-xx.co.uk"}, {"https://a-evil.co.uk"}},
        {"https://a.com/xx.html", {"https://a.com/page.html"}, {"https://a.com/page.exe"}},
        {"https://", {"https://anywhere.net"}, {"http://anywhere.net"}},
    };
    for (const auto& [entry, admitted, refused] : cases) {
        for (const char* url : admitted) {
            EXPECT_TRUE(allowListEntryAdmits(entry, url)) << entry << " must admit " << url;
        }
        for (const char* url : refused) {
            EXPECT_FALSE(allowListEntryAdmits(entry, url)) << entry << " must refuse " << url;
        }
    }
}

}  // namespace
}  // namespace RoriZazurOZ
