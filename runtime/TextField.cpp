/*
 * Keeps the text and its formats in a QTextDocument and draws it inside a box with a gutter on
 * each side. Changes to the text, its formats or the box go through changed(), which lays the text
 * out again and marks the field for repainting. TextFormat settings are optional: those present
 * are turned into Qt formats and merged in, and fromQt() reads them back. The default format is
 * for text put in later and does not restyle what is there. Character ranges pass through span()
 * first, which brings them within the text.
 */
#include "runtime/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <tuple>

#include "runtime/HtmlText.h"
#include "runtime/Paths.h"

namespace rt {

namespace {

// Open Sans comes from the system's fonts; where fontconfig does not know it, the shipped or
// the Debian files are loaded into the application.
void ensureFonts()
{
    static bool done = false;
    if (done)
        return;
    // Set before the search, so that a search which finds no files is not repeated for each new
    // field.
    done = true;
    if (QFontDatabase::families().contains(QStringLiteral("Open Sans")))
        return;
    for (const QString& dir :
        { QString::fromStdString(Paths::assets() + "/fonts"), QStringLiteral("/usr/share/fonts/truetype/open-sans") }) {
        const QStringList files = QDir(dir).entryList({ QStringLiteral("*.ttf") }, QDir::Files);
        for (const QString& file : files)
            QFontDatabase::addApplicationFont(dir + QLatin1Char('/') + file);
    }
}

Qt::Alignment toQt(TextFormat::Align align)
{
    switch (align) {
    case TextFormat::Align::Center:
        return Qt::AlignHCenter;
    case TextFormat::Align::Right:
        return Qt::AlignRight;
    case TextFormat::Align::Justify:
        return Qt::AlignJustify;
    case TextFormat::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Only the settings the format has, so that merging leaves the others alone.
QTextCharFormat charFormat(const TextFormat& f)
{
    QTextCharFormat cf;
    if (f.font)
        cf.setFontFamilies({ QString::fromStdString(*f.font) });
    // Whole pixels and at least 1: a size of 23.6 becomes 24, and 0.2 becomes 1.
    if (f.size)
        cf.setProperty(QTextFormat::FontPixelSize, std::max(1, static_cast<int>(std::lround(*f.size))));
    if (f.bold)
        cf.setFontWeight(*f.bold ? QFont::Bold : QFont::Normal);
    if (f.italic)
        cf.setFontItalic(*f.italic);
    if (f.underline)
        cf.setFontUnderline(*f.underline);
    if (f.color)
        cf.setForeground(QColor::fromRgb(*f.color));
    // Layout pixels must not depend on the screen's hinting.
    cf.setFontHintingPreference(QFont::PreferNoHinting);
    return cf;
}

QTextBlockFormat blockFormat(const TextFormat& f)
{
    QTextBlockFormat bf;
    if (f.align)
        bf.setAlignment(toQt(*f.align));
    if (f.leading)
        bf.setLineHeight(*f.leading, QTextBlockFormat::LineDistanceHeight);
    return bf;
}

// The reverse of charFormat() and blockFormat(). Bold, italic, underline, colour, alignment and
// leading are filled in even where the Qt format does not state them; font and size stay empty
// then.
TextFormat fromQt(const QTextCharFormat& cf, const QTextBlockFormat& bf)
{
    TextFormat f;
    QStringList families = cf.fontFamilies().toStringList();
    if (!families.isEmpty())
        f.font = families.first().toStdString();
    if (cf.hasProperty(QTextFormat::FontPixelSize))
        f.size = cf.intProperty(QTextFormat::FontPixelSize);
    f.bold = cf.fontWeight() >= QFont::Bold;
    f.italic = cf.fontItalic();
    f.underline = cf.fontUnderline();
    // rgb() carries alpha in its top byte; the mask leaves 0xRRGGBB.
    f.color = cf.foreground().color().rgb() & 0xFFFFFF;
    Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    f.align = a & Qt::AlignJustify ? TextFormat::Align::Justify
        : a & Qt::AlignHCenter     ? TextFormat::Align::Center
        : a & Qt::AlignRight       ? TextFormat::Align::Right
                                   : TextFormat::Align::Left;
    f.leading = bf.lineHeightType() == QTextBlockFormat::LineDistanceHeight ? bf.lineHeight() : 0;
    return f;
}

// Keeps only the settings a and b share.
TextFormat common(const TextFormat& a, const TextFormat& b)
{
    TextFormat out;
    auto keep = [](auto& into, const auto& x, const auto& y) {
        // A setting that differs stays empty. Over a row of fragments it stays empty from then on,
        // since an empty one never equals a later value.
        if (x == y)
            into = x;
    };
    keep(out.font, a.font, b.font);
    keep(out.size, a.size, b.size);
    keep(out.color, a.color, b.color);
    keep(out.bold, a.bold, b.bold);
    keep(out.italic, a.italic, b.italic);
    keep(out.underline, a.underline, b.underline);
    keep(out.align, a.align, b.align);
    keep(out.leading, a.leading, b.leading);
    return out;
}

} // namespace

struct TextField::Doc {
    QTextDocument doc;
};

TextField::TextField()
    : doc_(std::make_unique<Doc>())
    , defaultFormat_(TextFormat::defaults())
{
    ensureFonts();
    // Qt's own margin would otherwise come on top of GUTTER.
    doc_->doc.setDocumentMargin(0);
    doc_->doc.setUndoRedoEnabled(false);
    relayout();
}

// Defined where Doc is complete, which unique_ptr needs to delete it.
TextField::~TextField() = default;

// The first invalidate() covers the area the field had and the second the area it has now, as the
// layout can resize and move the box. A change made outside this would leave the old layout in
// place.
void TextField::changed(const std::function<void()>& change)
{
    invalidate();
    change();
    relayout();
    invalidate();
}

std::string TextField::text() const
{
    // Qt parts paragraphs and forced line breaks with characters of its own. Each is replaced by
    // one character.
    QString raw = doc_->doc.toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw.toStdString();
}

// The document counts a closing paragraph separator even when empty, so an empty field gives 1 - 1
// = 0.
int TextField::length() const { return static_cast<int>(doc_->doc.characterCount()) - 1; }

void TextField::setText(const std::string& text)
{
    changed([&] {
        html_.clear();
        doc_->doc.clear();
        QTextCursor cursor(&doc_->doc);
        // Set before the insertion, so that even an empty text leaves a paragraph with the default
        // alignment, leading and font.
        cursor.setBlockFormat(blockFormat(defaultFormat_));
        cursor.setBlockCharFormat(charFormat(defaultFormat_));
        cursor.insertText(QString::fromStdString(text), charFormat(defaultFormat_));
    });
}

void TextField::appendText(const std::string& text)
{
    changed([&] {
        QTextCursor cursor(&doc_->doc);
        cursor.movePosition(QTextCursor::End);
        // The added text takes the default format, whatever the text before it looks like.
        cursor.insertText(QString::fromStdString(text), charFormat(defaultFormat_));
    });
}

void TextField::setHtmlText(const std::string& html)
{
    changed([&] {
        doc_->doc.clear();
        QTextCursor cursor(&doc_->doc);
        cursor.setBlockFormat(blockFormat(defaultFormat_));
        cursor.setBlockCharFormat(charFormat(defaultFormat_));
        for (const auto& run : HtmlText::parse(html, defaultFormat_.size.value_or(24))) {
            // What the run states wins over the default format, which fills in the rest.
            TextFormat f = defaultFormat_.mergedWith(run.format);
            QTextCharFormat cf = charFormat(f);
            QString piece = QString::fromStdString(run.text);
            qsizetype from = 0;
            // Each newline begins a new paragraph: "a\nb" inserts "a", a block and "b". A newline
            // at the end leaves an empty paragraph for the next run to go on in.
            for (;;) {
                qsizetype nl = piece.indexOf(QLatin1Char('\n'), from);
                cursor.insertText(piece.mid(from, nl < 0 ? -1 : nl - from), cf);
                if (nl < 0)
                    break;
                cursor.insertBlock(blockFormat(f), cf);
                from = nl + 1;
            }
            // A run without a newline opens no block, so its alignment or leading has to be put on
            // the paragraph it stands in.
            if (run.format.align || run.format.leading)
                cursor.mergeBlockFormat(blockFormat(f));
        }
        html_ = html;
    });
}

void TextField::setDefaultTextFormat(const TextFormat& format) { defaultFormat_ = defaultFormat_.mergedWith(format); }

void TextField::setTextFormat(const TextFormat& format, int begin, int end)
{
    std::tie(begin, end) = span(begin, end);
    // On an empty field this is where the call ends, with no format changed.
    if (begin == end)
        return;
    changed([&] {
        QTextCursor cursor(&doc_->doc);
        cursor.setPosition(begin);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(charFormat(format));
        // Alignment and leading belong to paragraphs, so those the range only partly covers change
        // as a whole.
        if (format.align || format.leading)
            cursor.mergeBlockFormat(blockFormat(format));
    });
}

TextFormat TextField::textFormat(int begin, int end) const
{
    std::tie(begin, end) = span(begin, end);
    if (begin == end)
        return defaultFormat_;
    std::optional<TextFormat> shared;
    for (QTextBlock block = doc_->doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            int a = fragment.position(), b = a + fragment.length();
            // Ranges leave out their end: a fragment from 0 to 5 has no part in a span from 5 to
            // 8.
            if (b <= begin || a >= end)
                continue;
            TextFormat f = fromQt(fragment.charFormat(), block.blockFormat());
            shared = shared ? common(*shared, f) : f;
        }
    }
    // A span holding nothing but a paragraph break meets no fragment and gets the default format.
    return shared.value_or(defaultFormat_);
}

// A negative begin means the whole text, and a negative end one character. With length 10, (-1, 4)
// gives 0 to 10, (3, -1) gives 3 to 4 and (8, 20) gives 8 to 10. The result is never reversed: (6,
// 2) becomes the empty span 6 to 6.
std::pair<int, int> TextField::span(int begin, int end) const
{
    int len = length();
    if (begin < 0) {
        begin = 0;
        end = len;
    } else if (end < 0) {
        end = begin + 1;
    }
    begin = std::clamp(begin, 0, len);
    return { begin, std::clamp(end, begin, len) };
}

// Text of several colours shares none, so the default colour is given then, or black without one.
std::uint32_t TextField::textColor() const { return textFormat().color.value_or(defaultFormat_.color.value_or(0)); }

void TextField::setTextColor(std::uint32_t color)
{
    // Without the top byte the value is in the form fromQt() gives back.
    color &= 0xFFFFFF;
    defaultFormat_.color = color;
    TextFormat f;
    f.color = color;
    setTextFormat(f);
}

void TextField::setWordWrap(bool wrap)
{
    if (wordWrap_ != wrap)
        changed([&] { wordWrap_ = wrap; });
}

void TextField::setAutoSize(AutoSize autoSize)
{
    if (autoSize_ != autoSize)
        changed([&] { autoSize_ = autoSize; });
}

void TextField::setWidth(double width)
{
    // The width is given as seen in the container, while the box is kept unscaled: 200 at a scale
    // of 2 makes a box of 100. A scale of 0 cannot be divided by, so the width is taken as it is.
    // Where the box follows unwrapped text, the layout replaces this width again.
    double w = scaleX() != 0 ? width / scaleX() : width;
    changed([&] { boxWidth_ = std::max(0.0, w); });
}

void TextField::setHeight(double height)
{
    double h = scaleY() != 0 ? height / scaleY() : height;
    changed([&] { boxHeight_ = std::max(0.0, h); });
}

double TextField::textWidth() const { return doc_->doc.idealWidth(); }

double TextField::textHeight() const { return doc_->doc.documentLayout()->documentSize().height(); }

int TextField::numLines() const
{
    int lines = 0;
    // A paragraph counts as at least one line, even when it is empty or has no layout yet.
    for (QTextBlock block = doc_->doc.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return lines;
}

// The order matters: wrapping decides the natural width, that decides the box, and the height can
// only be read once the text is laid out at the final width.
void TextField::relayout()
{
    QTextDocument& doc = doc_->doc;
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    if (autoSize_ != AutoSize::None && !wordWrap_) {
        // Without wrapping the box takes the width of the text, around the edge or centre it keeps.
        doc.setTextWidth(-1);
        double newWidth = std::ceil(doc.idealWidth()) + 2 * GUTTER;
        // In the container's units, as x is. A box growing from 100 to 120 at scale 1 moves 10 to
        // the left when centred and 20 when it keeps its right edge.
        double grow = (newWidth - boxWidth_) * scaleX();
        boxWidth_ = newWidth;
        if (autoSize_ == AutoSize::Center)
            setX(x() - grow / 2);
        else if (autoSize_ == AutoSize::Right)
            setX(x() - grow);
    }
    // Gives the lines the real inner width again, for alignment to work in. A box narrower than
    // its gutters gets 0, because a negative width would mean no limit to Qt.
    doc.setTextWidth(std::max(0.0, boxWidth_ - 2 * GUTTER));
    if (autoSize_ != AutoSize::None)
        boxHeight_ = std::ceil(textHeight()) + 2 * GUTTER;
}

Rect TextField::contentBounds() const { return { 0, 0, boxWidth_, boxHeight_ }; }

// The whole box takes the pointer, including the parts without text.
bool TextField::hitTestContent(Point local) const { return contentBounds().contains(local); }

void TextField::paintContent(QPainter& painter) const
{
    painter.save();
    // Intersecting keeps a clip the caller has set. It comes before the translation, so it covers
    // the box with its gutters.
    painter.setClipRect(QRectF(0, 0, boxWidth_, boxHeight_), Qt::IntersectClip);
    painter.translate(GUTTER, GUTTER);
    QAbstractTextDocumentLayout::PaintContext context;
    // Used for characters whose own format has no colour.
    context.palette.setColor(QPalette::Text, QColor::fromRgb(defaultFormat_.color.value_or(0)));
    doc_->doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

// Names are compared exactly, in lower case; any other name means no automatic size.
TextField::AutoSize TextField::autoSizeFromName(const std::string& name)
{
    if (name == "left")
        return AutoSize::Left;
    if (name == "center" || name == "centre")
        return AutoSize::Center;
    if (name == "right")
        return AutoSize::Right;
    return AutoSize::None;
}

} // namespace rt
