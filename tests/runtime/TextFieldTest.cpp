#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "runtime/HtmlText.h"
#include "runtime/TextField.h"

using namespace rt;

namespace {

double lineSpacing(double pixels, bool bold = false)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).lineSpacing();
}

TextFormat sized(double size)
{
    TextFormat f;
    f.size = size;
    return f;
}

} // namespace

TEST(TextField, HtmlFontSizeIsInPixelsAndPlainLinesKeepTheDefault)
{
    TextField field;
    field.setDefaultTextFormat(sized(37));
    field.setHtmlText("<b><font size=\"42\">Heading</font></b>\nA plain line");

    EXPECT_EQ(field.text(), "Heading\nA plain line");
    TextFormat heading = field.textFormat(0, 7);
    EXPECT_EQ(heading.size, 42);
    EXPECT_EQ(heading.bold, true);
    TextFormat plain = field.textFormat(8, 20);
    EXPECT_EQ(plain.size, 37);
    EXPECT_EQ(plain.bold, false);
    EXPECT_EQ(field.numLines(), 2);
    // The laid-out height is one line of each size, so the sizes really reached the layout.
    EXPECT_NEAR(field.textHeight(), lineSpacing(42, true) + lineSpacing(37), 3);
}

TEST(TextField, WordWrappedLeftSizedFieldGrowsDownwardsWithItsText)
{
    TextField field;
    field.setPosition(40, 100);
    field.setWidth(500);
    field.setWordWrap(true);
    field.setAutoSize(TextField::AutoSize::Left);
    field.setDefaultTextFormat(sized(35));

    field.setText("One line");
    double oneLine = field.height();
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "word ";
    field.setText(many);
    EXPECT_GT(field.numLines(), 2);
    EXPECT_GT(field.height(), 2 * oneLine);
    EXPECT_NEAR(field.height(), field.textHeight() + 2 * TextField::GUTTER, 1);
    EXPECT_DOUBLE_EQ(field.width(), 500) << "the width stays";
    EXPECT_DOUBLE_EQ(field.x(), 40) << "the left edge stays";
    EXPECT_LE(field.textWidth(), 500 - 2 * TextField::GUTTER);
}

TEST(TextField, AutoSizeWithoutWrapSizesTheBoxAroundTheEdgeItKeeps)
{
    struct Case {
        TextField::AutoSize mode;
        double expectLeft, expectCentre, expectRight; // NAN: not kept
    };
    const Case cases[] = {
        { TextField::AutoSize::Left, 100, NAN, NAN },
        { TextField::AutoSize::Center, NAN, 300, NAN },
        { TextField::AutoSize::Right, NAN, NAN, 500 },
    };
    for (const auto& c : cases) {
        TextField field;
        field.setPosition(100, 0);
        field.setWidth(400);
        field.setAutoSize(c.mode);
        field.setText("Short");
        EXPECT_LT(field.width(), 200);
        EXPECT_NEAR(field.width(), field.textWidth() + 2 * TextField::GUTTER, 1);
        if (!std::isnan(c.expectLeft))
            EXPECT_DOUBLE_EQ(field.x(), c.expectLeft);
        if (!std::isnan(c.expectCentre))
            EXPECT_NEAR(field.x() + field.width() / 2, c.expectCentre, 0.5);
        if (!std::isnan(c.expectRight))
            EXPECT_NEAR(field.x() + field.width(), c.expectRight, 0.5);
    }
}

TEST(TextField, FormatOverARangeAfterTheTextIsSet)
{
    TextField field;
    field.setText("Session title");
    TextFormat bold;
    bold.bold = true;
    field.setTextFormat(bold, 0, 7);
    EXPECT_EQ(field.textFormat(0, 7).bold, true);
    EXPECT_EQ(field.textFormat(8, 13).bold, false);
    EXPECT_FALSE(field.textFormat().bold.has_value()) << "mixed over the whole text";
    field.setTextFormat(bold);
    EXPECT_EQ(field.textFormat().bold, true);
    EXPECT_EQ(field.textFormat().size, TextFormat::defaults().size) << "only bold changed";
}

TEST(TextField, TextColourAppliesToTheTextAndToTextSetLater)
{
    TextField field;
    field.setTextColor(0x4A4A4A);
    field.setHtmlText("plain <font color='#3b5999'><b>marked</b></font> plain");
    EXPECT_EQ(field.textFormat(0, 5).color, 0x4A4A4Au);
    EXPECT_EQ(field.textFormat(6, 12).color, 0x3B5999u);
    EXPECT_EQ(field.textFormat(6, 12).bold, true);
    EXPECT_EQ(field.htmlText(), "plain <font color='#3b5999'><b>marked</b></font> plain");
    field.setText("now plain");
    EXPECT_EQ(field.htmlText(), "");
    EXPECT_EQ(field.textColor(), 0x4A4A4Au);
}

TEST(HtmlText, OddMarkupIsShownOrDroppedButNeverBreaks)
{
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        { "a &amp; b &lt;c&gt; &quot;d&quot; &#65;&#x42;", "a & b <c> \"d\" AB" },
        { "unknown <blink>tag</blink> kept", "unknown tag kept" },
        { "1 < 2 and 3 > 2", "1 < 2 and 3 > 2" },
        { "an unclosed <b>bold", "an unclosed bold" },
        { "a stray </i> close", "a stray  close" },
        { "<p>one</p><p>two</p>", "one\ntwo" },
        { "line<br>break<br/>twice", "line\nbreak\ntwice" },
        { "a tag that never ends <font color=", "a tag that never ends <font color=" },
        { "&bogus; &#; &", "&bogus; &#; &" },
        { "<font size=\"huge\" color=\"nope\">safe</font>", "safe" },
        { "<!-- a comment -->after", "after" },
        { "", "" },
    };
    for (const auto& c : cases) {
        TextField field;
        field.setHtmlText(c.html);
        EXPECT_EQ(field.text(), c.text) << c.html;
    }
}

TEST(HtmlText, NestedFormatsEndWithTheirElements)
{
    auto runs = HtmlText::parse("<font size='+4'><b>big bold</b> big</font> base", 20);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].format.size, 24);
    EXPECT_EQ(runs[0].format.bold, true);
    EXPECT_EQ(runs[1].format.size, 24);
    EXPECT_FALSE(runs[1].format.bold.has_value());
    EXPECT_FALSE(runs[2].format.size.has_value());
}
