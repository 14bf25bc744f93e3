/*
 * Runs logExcerpt over a table of texts and limits, checking escaped line breaks, the cut and the
 * count of bytes left out.
 */
#include <gtest/gtest.h>

#include "platform/LogExcerpt.h"

using platform::logExcerpt;

TEST(LogExcerpt, OneLineOfAReadableLength)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    // In CutBeforeACharacter the limit of 4 falls inside the character that fills bytes 4 and 5,
    // so 3 bytes stay and 2 are counted as left out.
    const Case cases[] = {
        { "Short", "{\"ok\":true}", 2000, "{\"ok\":true}" },
        { "AtTheLimit", std::string(10, 'a'), 10, std::string(10, 'a') },
        { "OneOver", std::string(11, 'a'), 10, std::string(10, 'a') + " ... (1 more bytes left out)" },
        { "LineBreaks", "a\nb\r\nc", 2000, "a\\nb\\r\\nc" },
        // A cut never splits a character: "é" is two bytes.
        { "CutBeforeACharacter", "abc\xC3\xA9", 4, "abc ... (2 more bytes left out)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(logExcerpt(c.text, c.limit), c.expected) << c.name;
    const std::string huge(5 * 1000 * 1000, 'x');
    // 5000000 - 4998000 = 2000, so this also fixes the default limit at 2000 bytes.
    EXPECT_EQ(logExcerpt(huge), std::string(platform::MAX_LOG_EXCERPT, 'x') + " ... (4998000 more bytes left out)");
}
