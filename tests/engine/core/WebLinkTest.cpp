// Which links the game hands to the browser: only plain web links to named public hosts.
#include "engine/core/WebLink.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct LinkCase {
    std::string url;
    bool opens;
};

TEST(WebLink, OnlyPlainWebLinksToNamedPublicHostsOpen) {
    const LinkCase cases[] = {
        {"https://example.org/channel", true},
        {"HTTP://Example.org:8080/a?b=c#d", true},
        {"https://t.me/roadside_game", true},
        {"https://пример.рф/путь", true},
        {"https://93.184.216.34/", true},
        {"https://example.org.", true},
        // no host, a user or a password in the authority
        {"https:///path", false},
        {"http://", false},
        {"https://user:secret@example.org/", false},
        {"https://example.org@evil.example/", false},
        // this machine and private networks, however written
        {"http://localhost:8000/", false},
        {"http://LOCALHOST/", false},
        {"http://printer.local/", false},
        {"http://127.0.0.1/", false},
        {"http://10.1.2.3/", false},
        {"http://172.20.0.1/", false},
        {"http://192.168.1.1/admin", false},
        {"http://169.254.169.254/latest", false},
        {"http://0.0.0.0/", false},
        {"http://[::1]/", false},
        {"http://2130706433/", false},
        {"http://0x7f.1/", false},
        {"http://127.1/", false},
        // bad ports, bad bytes, too long
        {"https://example.org:0/", false},
        {"https://example.org:70000/", false},
        {"https://example.org:/", false},
        {"https://exa_mple.org/", false},
        {"https://example.org/\xff", false},
        {"https://example.org/\xc0\xaf", false},
        {"https://example.org/\xed\xa0\x80", false},
        {"https://example.org/\xe2\x82", false},
        {"https://example.org/a b", false},
        {"https://example.org/" + std::string(2048, 'a'), false},
        {"https://example.org/" + std::string(2028, 'a'), true},
        {"ftp://example.org/", false},
        {"javascript:alert(1)", false},
    };
    for (const LinkCase& c : cases) EXPECT_EQ(engine::isOpenableWebLink(c.url), c.opens) << c.url.substr(0, 80);
}

} // namespace
