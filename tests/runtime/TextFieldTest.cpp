/*
 * Checks how TextField measures, formats, wraps, limits and paints its text, and how HtmlText
 * turns markup into runs of text with a format. Most tests configure a field, give it text and
 * then read sizes or formats back; reading a size is what triggers the layout, and layoutCount()
 * shows how often that happened. Expected values come from independent sources: Qt font metrics, a
 * plain QTextDocument, or a second field that takes the other path. TextCounter stands in for a
 * paint device where the amount of drawing matters rather than the pixels.
 */
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "runtime/HtmlText.h"
#include "runtime/TextField.h"

using namespace rt;

namespace {

// Expected height of one line, from the same family and hinting the fields are expected to use.
// Without hinting, metrics are not fitted to the pixel grid. A fractional size is cut to whole
// pixels.
double lineSpacing(double pixels, bool bold = false)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).lineSpacing();
}

// Leaves the other members unset, so applying the result changes nothing but the size.
TextFormat sized(double size)
{
    TextFormat f;
    f.size = size;
    return f;
}

// Zero times gives an empty string; a negative count would turn into a huge reservation.
std::string repeated(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A paint device that only counts the pieces of text drawn on it.
class TextCounter : public QPaintDevice {
public:
    int pieces = 0;
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // The extents reach well past the band from 5000 to 5200 that the drawing test repaints,
        // so the device itself does not cut it off.
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 20000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatioScaled:
            // Qt expects the ratio multiplied by its fixed scale here. The default of 1 would read
            // as a ratio close to zero.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextCounter& owner)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , owner_(owner)
        {
        }
        // Must be true, or QPainter does not become active and nothing is counted.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        // One call covers a stretch of text in one font, so a line with a bold word inside counts
        // as several pieces.
        void drawTextItem(const QPointF&, const QTextItem&) override { ++owner_.pieces; }
        Type type() const override { return QPaintEngine::User; }

    private:
        TextCounter& owner_;
    };
    // Mutable because paintEngine() is const yet has to give out a non-const pointer. The engine
    // only stores the reference to its owner here, so passing *this during construction is fine.
    mutable Engine engine_ { *this };
};

} // namespace

TEST(TextField, HtmlFontSizeIsInPixelsAndPlainLinesKeepTheDefault)
{
    TextField field;
    field.setDefaultTextFormat(sized(37));
    field.setHtmlText("<b><font size=\"42\">Heading</font></b>\nA plain line");

    EXPECT_EQ(field.text(), "Heading\nA plain line");
    // Ranges are half open: "Heading" fills 0 to 7, the line break is character 7, and the plain
    // line runs from 8 to 20.
    TextFormat heading = field.textFormat(0, 7);
    EXPECT_EQ(heading.size, 42);
    EXPECT_EQ(heading.bold, true);
    TextFormat plain = field.textFormat(8, 20);
    EXPECT_EQ(plain.size, 37);
    // The default format holds a definite false, so text outside the bold element reports false
    // rather than an empty value.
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
    // Taken before the long text is set, as the measure the grown height is compared with.
    double oneLine = field.height();
    std::string many;
    // 150 characters at 35 pixels are far too wide for one line of 500, so the text has to wrap.
    for (int i = 0; i < 30; ++i)
        many += "word ";
    field.setText(many);
    EXPECT_GT(field.numLines(), 2);
    EXPECT_GT(field.height(), 2 * oneLine);
    // The box is the text plus one gutter above and one below; the tolerance of 1 leaves room for
    // rounding.
    EXPECT_NEAR(field.height(), field.textHeight() + 2 * TextField::GUTTER, 1);
    EXPECT_DOUBLE_EQ(field.width(), 500) << "the width stays";
    EXPECT_DOUBLE_EQ(field.x(), 40) << "the left edge stays";
    EXPECT_LE(field.textWidth(), 500 - 2 * TextField::GUTTER);
}

TEST(TextField, AutoSizeWithoutWrapSizesTheBoxAroundTheEdgeItKeeps)
{
    struct Case {
        TextField::AutoSize mode;
        // A NAN needs the isnan tests below, because comparing with it would fail for any
        // position.
        double expectLeft, expectCentre, expectRight; // NAN: not kept
    };
    // The box starts as 100 to 500, so its left edge is 100, its centre 300 and its right edge
    // 500. Each mode must keep its own one of these while the width shrinks.
    const Case cases[] = {
        { TextField::AutoSize::Left, 100, NAN, NAN },
        { TextField::AutoSize::Center, NAN, 300, NAN },
        { TextField::AutoSize::Right, NAN, NAN, 500 },
    };
    for (const auto& c : cases) {
        TextField field;
        field.setPosition(100, 0);
        field.setWidth(400);
        // Set while the box still has its full width, so that the later text shrinks it around the
        // chosen edge.
        field.setAutoSize(c.mode);
        field.setText("Short");
        EXPECT_LT(field.width(), 200);
        EXPECT_NEAR(field.width(), field.textWidth() + 2 * TextField::GUTTER, 1);
        if (!std::isnan(c.expectLeft)) {
            EXPECT_DOUBLE_EQ(field.x(), c.expectLeft);
        }
        if (!std::isnan(c.expectCentre)) {
            EXPECT_NEAR(field.x() + field.width() / 2, c.expectCentre, 0.5);
        }
        if (!std::isnan(c.expectRight)) {
            EXPECT_NEAR(field.x() + field.width(), c.expectRight, 0.5);
        }
    }
}

TEST(TextField, FormatOverARangeAfterTheTextIsSet)
{
    TextField field;
    field.setText("Session title");
    TextFormat bold;
    bold.bold = true;
    // Covers "Session" only. The space is character 7 and "title" runs from 8 to 13.
    field.setTextFormat(bold, 0, 7);
    EXPECT_EQ(field.textFormat(0, 7).bold, true);
    EXPECT_EQ(field.textFormat(8, 13).bold, false);
    // An attribute that differs within the range comes back empty, which tells "mixed" apart from
    // a definite true or false.
    EXPECT_FALSE(field.textFormat().bold.has_value()) << "mixed over the whole text";
    field.setTextFormat(bold);
    EXPECT_EQ(field.textFormat().bold, true);
    // Unset members of the applied format must leave the text's own values alone, not reset them.
    EXPECT_EQ(field.textFormat().size, TextFormat::defaults().size) << "only bold changed";
}

TEST(TextField, TextColourAppliesToTheTextAndToTextSetLater)
{
    TextField field;
    field.setTextColor(0x4A4A4A);
    // The plain parts take the colour set before, while the font element overrides it for
    // characters 6 to 12.
    field.setHtmlText("plain <font color='#3b5999'><b>marked</b></font> plain");
    EXPECT_EQ(field.textFormat(0, 5).color, 0x4A4A4Au);
    EXPECT_EQ(field.textFormat(6, 12).color, 0x3B5999u);
    EXPECT_EQ(field.textFormat(6, 12).bold, true);
    // The markup comes back exactly as given, not rebuilt from the formatted text.
    EXPECT_EQ(field.htmlText(), "plain <font color='#3b5999'><b>marked</b></font> plain");
    field.setText("now plain");
    // Plain text replaces the markup, so the old source must not be reported for it. The colour
    // belongs to the field and stays.
    EXPECT_EQ(field.htmlText(), "");
    EXPECT_EQ(field.textColor(), 0x4A4A4Au);
}

TEST(HtmlText, OddMarkupIsShownOrDroppedButNeverBreaks)
{
    struct Case {
        const char* html;
        const char* text;
    };
    // Both number forms are read: 65 is A, and hexadecimal 42 is 66, or B. Dropping a stray tag
    // leaves the spaces on both sides of it, hence the double space, and paragraphs are parted by
    // a line break with none after the last.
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
    // The second argument is the base for relative sizes: 20 with +4 gives 24.
    auto runs = HtmlText::parse("<font size='+4'><b>big bold</b> big</font> base", 20);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].format->size, 24);
    EXPECT_EQ(runs[0].format->bold, true);
    EXPECT_EQ(runs[1].format->size, 24);
    EXPECT_FALSE(runs[1].format->bold.has_value());
    // Outside the element the size is unset rather than 20, so the field's default can apply
    // there.
    EXPECT_FALSE(runs[2].format->size.has_value());
}

// Measuring must lay the text out once, however many runs it has and however often sizes are read.
TEST(TextField, HtmlOfManyRunsIsLaidOutOnce)
{
    struct Case {
        const char* name;
        std::string html;
    };
    const Case cases[] = {
        { "10 bold runs", repeated("Dr. <b>Name</b>, ", 10) },
        { "3,000 bold runs", repeated("Dr. <b>Name</b>, ", 3000) },
        { "3,000 paragraphs", repeated("<p>One <i>short</i> paragraph.</p>", 3000) },
        { "closing tags that match nothing", "<b>bold" + repeated("</i>", 20000) },
    };
    for (const auto& c : cases) {
        TextField field;
        field.setWidth(980);
        field.setWordWrap(true);
        field.setAutoSize(TextField::AutoSize::Left);
        field.setHtmlText(c.html);
        const double height = field.height();
        // Comparing a value with itself is deliberate: it reads twice, and a getter that laid out
        // again would raise the count checked below.
        EXPECT_EQ(field.numLines(), field.numLines());
        EXPECT_EQ(field.textHeight(), field.textHeight());
        EXPECT_EQ(field.height(), height);
        EXPECT_EQ(field.layoutCount(), 1) << c.name;
    }
}

TEST(TextField, AFieldBuiltLikeARowIsLaidOutOnceWhenItIsMeasured)
{
    TextField field;
    field.setWidth(940);
    field.setWordWrap(true);
    field.setAutoSize(TextField::AutoSize::Left);
    // The repeated setText and the format that follows are changes before the first measurement;
    // together they may cost just one layout.
    field.setText("");
    field.setText("09:00 - 09:20");
    TextFormat bold;
    bold.bold = true;
    field.setTextFormat(bold);
    EXPECT_EQ(field.layoutCount(), 0) << "nothing is laid out before it is measured";
    const double height = field.height();
    EXPECT_EQ(field.width(), 940);
    EXPECT_EQ(field.height(), height);
    EXPECT_EQ(field.layoutCount(), 1);
    field.setText("10:00 - 10:20");
    // Reading the height is what brings the second layout: the new text made the first one stale.
    // The height stays because the text still fits on one line.
    EXPECT_EQ(field.height(), height);
    EXPECT_EQ(field.layoutCount(), 2);
}

// Short plain lines are measured without a document of their own; they must measure and draw
// exactly as the same text does in one, whatever was measured before them.
TEST(TextField, PlainLinesMeasureAndDrawAsTheSameTextInADocument)
{
    struct Case {
        const char* text;
        double size;
        bool wrap;
        TextField::AutoSize autoSize;
        bool bold;
    };
    const Case cases[] = {
        { "Hall 1 - Conference Centre", 36, true, TextField::AutoSize::Left, false },
        { "09:00 - 09:20", 36, true, TextField::AutoSize::Left, true },
        { "Dr. Priya Kowalski, Dr. Ines Moreau, Dr. Freya Rahman, Dr. Ana Lima", 36, true, TextField::AutoSize::Left,
            false },
        { "2f1c6a9e-93b4-4c8e-9d1e-7a55b2c3d4e5", 24, true, TextField::AutoSize::Left, false },
        { "trailing spaces   ", 36, false, TextField::AutoSize::Left, false },
        { "Ünïcødé ñ 東京 مرحبا", 36, false, TextField::AutoSize::Left, true },
        { "not sized", 36, true, TextField::AutoSize::None, false },
        // An empty line is as high as its font, not as the text measured before it.
        { "", 60, true, TextField::AutoSize::Left, true },
        { "", 12, true, TextField::AutoSize::Left, false },
    };
    for (const auto& c : cases) {
        TextField plain, rich;
        // Both fields get identical settings before their text, so a difference found later can
        // come only from the way the text is held.
        for (TextField* field : { &plain, &rich }) {
            field->setWidth(300);
            field->setWordWrap(c.wrap);
            field->setAutoSize(c.autoSize);
            field->setDefaultTextFormat(sized(c.size));
            field->setTextColor(0x202020);
        }
        plain.setText(c.text);
        // The same characters (no markup among them) in a document of the field's own.
        rich.setHtmlText(c.text);
        // Applied after the text, so the short plain line must also take a format change without
        // drifting from the document.
        if (c.bold) {
            TextFormat bold;
            bold.bold = true;
            plain.setTextFormat(bold);
            rich.setTextFormat(bold);
        }
        // Exact equality, without a tolerance: the two ways of measuring must agree to the last
        // bit, or fields would shift when they change from one to the other.
        EXPECT_EQ(plain.width(), rich.width()) << c.text;
        EXPECT_EQ(plain.height(), rich.height()) << c.text;
        EXPECT_EQ(plain.textWidth(), rich.textWidth()) << c.text;
        EXPECT_EQ(plain.textHeight(), rich.textHeight()) << c.text;
        EXPECT_EQ(plain.numLines(), rich.numLines()) << c.text;
        EXPECT_EQ(plain.textFormat(), rich.textFormat()) << c.text;
        EXPECT_EQ(plain.text(), rich.text()) << c.text;
        QImage a(320, 400, QImage::Format_ARGB32_Premultiplied), b = a;
        for (auto [image, field] : { std::pair { &a, &plain }, std::pair { &b, &rich } }) {
            // A new QImage holds uninitialised pixels, so without the fill the comparison could
            // differ where neither field draws.
            image->fill(Qt::white);
            QPainter painter(image);
            field->paintContent(painter);
        }
        EXPECT_TRUE(a == b) << c.text;
    }
}

TEST(TextField, DrawsOnlyTheLinesThatReachIntoTheRepaintedArea)
{
    TextField field;
    field.setWidth(980);
    field.setWordWrap(true);
    field.setAutoSize(TextField::AutoSize::Left);
    field.setDefaultTextFormat(sized(35));
    field.setHtmlText(repeated("<p>A paragraph of the description, <b>with</b> a bold word.</p>", 400));
    // Stops the test if the text is too short, since the band below must lie well inside it.
    ASSERT_GT(field.height(), 10000);

    TextCounter whole, band;
    {
        QPainter painter(&whole);
        field.paintContent(painter);
    }
    {
        QPainter painter(&band);
        // The clip is what tells paintContent which part is being repainted: 200 pixels from 5000
        // down.
        painter.setClipRect(QRectF(0, 5000, 1000, 200));
        field.paintContent(painter);
    }
    // Two pieces for each of the 400 paragraphs is a low bound, as the bold word splits its
    // paragraph into three formats.
    EXPECT_GE(whole.pieces, 800) << "every line of the text";
    EXPECT_GT(band.pieces, 0);
    EXPECT_LE(band.pieces, 20) << "the lines in the band and next to it";
}

TEST(HtmlText, ClosingTagEndsTheNearestOpenElementOfItsName)
{
    // The closing b also ends the i opened inside it, so the later closing i matches nothing, nor
    // does the u. Stray tags still separate runs, which is why c, d and e are three runs with
    // equal formats.
    auto runs = HtmlText::parse("<b>a<i>b</b>c</i>d</u>e", 20);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].format->bold, true);
    EXPECT_FALSE(runs[0].format->italic.has_value());
    EXPECT_EQ(runs[1].format->bold, true);
    EXPECT_EQ(runs[1].format->italic, true);
    EXPECT_EQ(*runs[2].format, TextFormat {}) << "the italic inside ended with the bold";
    EXPECT_EQ(*runs[3].format, TextFormat {});
    EXPECT_EQ(*runs[4].format, TextFormat {});
}

// Each of these once cost time or memory that grew with the square of its length.
TEST(HtmlText, HostileMarkupCostsInProportionToItsLength)
{
    const std::string face(100 * 1024, 'F');
    struct Case {
        const char* name;
        std::string html;
        std::string text;
        // Counted by address, so equal formats must be shared objects. Two are enough here: one
        // with bold and one without, even for 25,000 nested b elements.
        std::size_t maxFormats; // distinct formats among the runs
    };
    // In the last two cases a search for the closing character from each start would run through
    // the rest of the text 200,000 times.
    const Case cases[] = {
        { "a long face around 4,000 bold runs", "<font face='" + face + "'>" + repeated("Dr. <b>Name</b>, ", 4000),
            repeated("Dr. Name, ", 4000), 2 },
        { "a font face around 4,000 bold runs", "<font face='Open Sans'>" + repeated("Dr. <b>Name</b>, ", 4000),
            repeated("Dr. Name, ", 4000), 2 },
        { "25,000 opened and 25,000 closing tags that match none",
            repeated("<b>x", 25000) + repeated("</i>", 25000) + "end", repeated("x", 25000) + "end", 2 },
        { "stray <", repeated("<a", 200000), repeated("<a", 200000), 1 },
        { "stray &", repeated("&", 200000) + ";", repeated("&", 200000) + ";", 1 },
    };
    for (const auto& c : cases) {
        auto runs = HtmlText::parse(c.html, 24);
        std::string text;
        std::set<const TextFormat*> formats;
        for (const auto& run : runs) {
            text += run.text;
            formats.insert(run.format.get());
        }
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_LE(formats.size(), c.maxFormats) << c.name;
        // An unset font counts as an empty name and passes; the face of 102,400 characters must
        // have been dropped or shortened.
        for (const TextFormat* f : formats)
            EXPECT_LE(f->font.value_or("").size(), 256u) << c.name << ": a face this long is no font name";
    }
}

// A word wider than any line is broken anywhere, exactly at the field's width, as Qt breaks it
// when it wraps anywhere; the field still gives back the text it was given, and formats over a
// range land on the characters asked for.
TEST(TextField, AWordNoLineCanHoldBreaksAtTheFieldsWidth)
{
    struct Case {
        const char* name;
        std::string text; // what the field shows
        std::function<void(TextField&)> set;
        bool allRegular; // in the default format only, so that it lays out as the reference does
    };
    const std::string word(20000, 'x');
    // The short words put the long one at offset 12, so it has to break correctly when it does not
    // begin the text.
    const std::string words = "Hello world " + word + " the end " + std::string(300, 'y');
    const Case cases[] = {
        { "plain", word, [&](TextField& f) { f.setText(word); }, true },
        { "html, bold inside the word", word,
            [&](TextField& f) { f.setHtmlText(word.substr(0, 9000) + "<b>" + word.substr(9000) + "</b>"); }, false },
        { "among short words", words, [&](TextField& f) { f.setText(words); }, true },
        { "appended in pieces", word,
            [&](TextField& f) {
                // A hundred appends of 200 characters must end in the same text and the same lines
                // as setting it at once.
                for (std::size_t at = 0; at < word.size(); at += 200)
                    f.appendText(word.substr(at, 200));
            },
            true },
    };
    for (const auto& c : cases) {
        TextField field;
        field.setDefaultTextFormat(sized(35));
        field.setWidth(940);
        field.setWordWrap(true);
        field.setAutoSize(TextField::AutoSize::Left);
        c.set(field);

        QTextDocument anywhere;
        // No margin, because the field's gutters are already taken off the text width below.
        anywhere.setDocumentMargin(0);
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(35);
        font.setHintingPreference(QFont::PreferNoHinting);
        anywhere.setDefaultFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        anywhere.setDefaultTextOption(option);
        anywhere.setPlainText(QString::fromStdString(c.text));
        anywhere.setTextWidth(940 - 2 * TextField::GUTTER);
        (void)anywhere.documentLayout()->documentSize();
        // The count is valid only because documentSize() above forced the layout. The text holds
        // no line break, so the first block is the whole document.
        const int lines = anywhere.begin().layout()->lineCount();

        EXPECT_EQ(field.text(), c.text) << c.name;
        // length() can be compared with the byte count because the text is plain ASCII.
        EXPECT_EQ(field.length(), static_cast<int>(c.text.size())) << c.name;
        EXPECT_LE(field.textWidth(), 940 - 2 * TextField::GUTTER) << c.name;
        // Only the bare word in the regular font must match the reference exactly. Bold letters
        // may be wider, and breaks between words leave lines short, so the other cases can need
        // more lines.
        if (c.allRegular && c.text == word) {
            EXPECT_EQ(field.numLines(), lines) << c.name << ": every line full";
        } else {
            EXPECT_GE(field.numLines(), lines) << c.name;
        }

        TextFormat italic;
        italic.italic = true;
        // The range lies inside the long word in each case, far past many line breaks. Checking
        // the ten characters on both sides shows that the breaks do not shift the offsets.
        field.setTextFormat(italic, 15000, 15010);
        EXPECT_EQ(field.textFormat(15000, 15010).italic, true) << c.name;
        EXPECT_EQ(field.textFormat(14990, 15000).italic, false) << c.name;
        EXPECT_EQ(field.textFormat(15010, 15020).italic, false) << c.name;
        EXPECT_EQ(field.text(), c.text) << c.name;
    }
}

// No field holds more than it can lay out and draw in reasonable time: longer text is cut
// and ends in an ellipsis, never inside a character. A field that does not wrap draws its lines
// whole and holds less.
TEST(TextField, TextOverTheLimitIsCutAndEndsInAnEllipsis)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    for (const bool wrap : { true, false }) {
        // The limit depends on wrapping, so every case runs against both values.
        const int max = wrap ? TextField::MAX_LENGTH : TextField::MAX_UNWRAPPED_LENGTH;
        const std::string full(static_cast<std::size_t>(max), 'a');
        struct Case {
            const char* name;
            std::function<void(TextField&)> set;
            bool cut;
        };
        const Case cases[] = {
            { "plain, as long as the limit", [&](TextField& f) { f.setText(full); }, false },
            { "plain, longer", [&](TextField& f) { f.setText(full + "b"); }, true },
            { "plain, far longer", [&](TextField& f) { f.setText(full + full + full); }, true },
            { "html, as long as the limit", [&](TextField& f) { f.setHtmlText("<b>" + full + "</b>"); }, false },
            { "html, full at the end of a run", [&](TextField& f) { f.setHtmlText("<b>" + full + "</b>more"); }, true },
            { "html, longer inside a run", [&](TextField& f) { f.setHtmlText("<i>x</i>" + full); }, true },
            { "appended past the limit",
                [&](TextField& f) {
                    // Ten short of the limit plus 20 makes ten too many, which cuts the text. The
                    // last append then meets text already cut, which must still end in one
                    // ellipsis within the limit.
                    f.setText(full.substr(10));
                    f.appendText(std::string(20, 'c'));
                    f.appendText("more");
                },
                true },
            { "characters of two halves at the cut",
                [&](TextField& f) {
                    std::string faces;
                    // Each face is four bytes in UTF-8 but two units in a QString, so max / 2 + 10
                    // of them exceed the limit by about 20 units.
                    for (int i = 0; i < max / 2 + 10; ++i)
                        faces += "\xF0\x9F\x98\x80";
                    f.setText("a" + faces);
                },
                true },
        };
        for (const auto& c : cases) {
            TextField field;
            // Comes before the text, since wrapping decides which limit applies to it.
            field.setWordWrap(wrap);
            c.set(field);
            const std::string text = field.text();
            EXPECT_LE(field.length(), max) << c.name;
            // The size test keeps the subtraction from wrapping round on short text. Comparing
            // with c.cut also fails if text that fits gets an ellipsis.
            EXPECT_EQ(text.size() >= 3 && text.compare(text.size() - 3, 3, ellipsis) == 0, c.cut) << c.name;
            // These bytes are the replacement character, which half of a pair becomes when
            // converted to UTF-8.
            EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << c.name << ": no half of a character";
            if (c.cut) {
                // The ellipsis counts towards the length, and one unit may be missing where half a
                // pair had to be left out.
                EXPECT_GE(field.length(), max - 1) << c.name << ": cut at the limit, not before";
            }
        }
    }
}
