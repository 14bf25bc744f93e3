/*
 * Checks that text is decoded exactly once on its way from raw bytes to a parsed document.
 * HttpBody::decodeText picks the encoding from a byte order mark, the XML declaration or the
 * Content-Type header and gives UTF-8, or an error. XmlDocument::parse then takes that UTF-8 and
 * must ignore the encoding that the declaration still names.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/HttpBody.h"
#include "platform/XmlDocument.h"

using platform::HttpBody;
using platform::XmlDocument;

namespace {

// The size is passed because UTF-16 text holds zero bytes, at which a string built from the
// pointer alone would end: "f\0" would shrink to "f".
std::string bytes(const char* text, std::size_t size) { return std::string(text, size); }

} // namespace

TEST(EncodingTest, EachTextIsDecodedOnceFromTheFirstSourceThatNamesItsEncoding)
{
    const std::string cafe = "Caf\u00E9 \u2013 f\u00FCr";
    // Together the rows fix the precedence: mark, then declaration, then header, then UTF-8. Some
    // literals are split because a \x escape swallows every hex digit after it, so the "C" of
    // "Caf" straight after \xBF would become part of the escape.
    const struct {
        const char* name;
        std::string body;
        std::string contentType;
        std::string text; // empty: an error naming the encoding
    } cases[] = {
        { "UTF-8 without any declaration", "Caf\xC3\xA9 \xE2\x80\x93 f\xC3\xBCr", "", cafe },
        { "UTF-8 mark over a header that says otherwise",
            "\xEF\xBB\xBF"
            "Caf\xC3\xA9 \xE2\x80\x93 f\xC3\xBCr",
            "text/plain; charset=iso-8859-1", cafe },
        { "windows-1252 from the header", "Caf\xE9 \x96 f\xFCr", "text/plain; charset=windows-1252", cafe },
        { "windows-1252 from the declaration over the header",
            "<?xml version=\"1.0\" encoding='windows-1252'?><a>Caf\xE9 \x96 f\xFCr</a>", "text/xml; charset=utf-8",
            "<?xml version=\"1.0\" encoding='windows-1252'?><a>" + cafe + "</a>" },
        { "ISO-8859-1 from the header, quoted", "f\xFCr", "text/plain; charset=\"ISO-8859-1\"", "f\u00FCr" },
        { "UTF-16LE with its mark",
            bytes("\xFF\xFE"
                  "f\0\xFC\0r\0",
                8),
            "text/plain; charset=windows-1252", "f\u00FCr" },
        { "UTF-16BE with its mark", bytes("\xFE\xFF\0f\0\xFC\0r", 8), "", "f\u00FCr" },
        { "UTF-16LE declaration without a mark", bytes("<\0?\0x\0m\0l\0?\0>\0\xFC\0", 16), "", "<?xml?>\u00FC" },
        { "a declaration of UTF-16 in a text read as ASCII", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", "",
            "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>" },
        { "invalid UTF-8 is replaced",
            "a\xFF"
            "b",
            "",
            "a\uFFFD"
            "b" },
        { "an encoding the platform does not know", "<a/>", "text/xml; charset=x-klingon", "" },
        { "a declared name that is no name", "<?xml version=\"1.0\" encoding=\"a b\"?><a/>", "", "" },
    };
    for (const auto& c : cases) {
        const HttpBody::Result result = HttpBody::decodeText(c.body, c.contentType);
        // The empty string marks a failing case, so a row cannot expect a successful decode to
        // empty text.
        if (c.text.empty()) {
            EXPECT_FALSE(result.ok) << c.name;
            EXPECT_NE(result.error.find("Unknown text encoding"), std::string::npos) << c.name << ": " << result.error;
        } else {
            EXPECT_TRUE(result.ok) << c.name << ": " << result.error;
            EXPECT_EQ(result.bytes, c.text) << c.name;
        }
    }
}

// The reader takes text that is already decoded: a declaration naming another encoding
// must not make it decode the text a second time.
TEST(EncodingTest, TheXmlReaderDoesNotApplyTheDeclaredEncodingAgain)
{
    // "x-klingon" is refused by decodeText above, but here it must parse, since the reader has
    // nothing left to decode.
    for (const char* declared : { "windows-1252", "ISO-8859-1", "UTF-16", "x-klingon" }) {
        // The text is UTF-8 whatever it declares. Decoded again as windows-1252, the two bytes C3
        // A9 of "é" would turn into the two characters "Ã©" and the comparison below would fail.
        const std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + declared
            + "\"?>\n<notices><notifications body=\"Caf\u00E9 \u2013 f\u00FCr\"/></notices>";
        std::string error;
        const auto document = XmlDocument::parse(text, &error);
        ASSERT_TRUE(document) << declared << ": " << error;
        const auto notices = document->rootChildren("notifications");
        ASSERT_EQ(notices.size(), 1U) << declared;
        EXPECT_EQ(notices[0].attributeText("body"), "Caf\u00E9 \u2013 f\u00FCr") << declared;
    }
}
