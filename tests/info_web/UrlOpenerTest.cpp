// The URL opener hands on only the schemes the screens use; anything else opens nothing and
// is named on one log line, whoever gave it (a page's link, a hotel's web-site text).
#include <gtest/gtest.h>

#include "platform/UrlOpener.h"
#include "runtime/Log.h"
#include "tests/support/ScopedOverride.h"

namespace {

TEST(UrlOpener, HandsOnHttpHttpsMailtoAndTelAndRefusesEveryOtherSchemeWithOneLine)
{
    struct Case {
        const char* url;
        bool handedOn;
    };
    // The scheme is compared as a whole and without regard to case: TEL: passes, while https-evil:
    // is refused although it begins with the letters of a permitted one.
    const Case cases[] = {
        { "https://www.morvil2017.example/", true },
        { "http://127.0.0.1:8080/index.html", true },
        { "mailto:", true },
        { "tel:+44 20 7946 0101", true },
        { "TEL:+442079460101", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "data:text/html,<script>alert(1)</script>", false },
        { "foo:bar", false },
        { "intent://scan/#Intent;scheme=zxing;end", false },
        { "www.morvil2017.example", false }, // no scheme at all
        { "", false },
        { "https-evil:x", false },
    };
    testsupport::ScopedUrlRecording recording(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        platform::UrlOpener::clearOpened();
        // A new capture for each address, so the line count below belongs to that address alone.
        rt::LogCapture log;
        platform::UrlOpener::open(c.url);
        // An accepted address must come through unchanged, so TEL: keeps its capitals.
        EXPECT_EQ(platform::UrlOpener::opened(),
            c.handedOn ? std::vector<std::string> { c.url } : std::vector<std::string> {});
        // Counts every captured line, so an accepted address must log nothing at all.
        EXPECT_EQ(log.lines().size(), c.handedOn ? 0u : 1u);
        // The count above does not stop the test when it fails, so this keeps the index off an
        // empty list.
        if (!c.handedOn && !log.lines().empty()) {
            EXPECT_EQ(log.lines()[0], "UrlOpener: refused " + std::string(c.url));
        }
    }
    // The next test expects an empty record and does not clear it first.
    platform::UrlOpener::clearOpened();
}

TEST(UrlOpener, ARefusedAddressIsNamedOnOneLineOfBoundedLength)
{
    testsupport::ScopedUrlRecording recording(true);
    rt::LogCapture log;
    // The address is 5015 characters long with a line break after the x. The logged line must stay
    // under 200, with a space where the break was.
    platform::UrlOpener::open("javascript:x\n//" + std::string(5000, 'a'));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
    EXPECT_LT(log.lines()[0].size(), 200u);
    EXPECT_EQ(log.lines()[0].rfind("UrlOpener: refused javascript:x //aaa", 0), 0u);
    EXPECT_TRUE(platform::UrlOpener::opened().empty());
}

} // namespace
