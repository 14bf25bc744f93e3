#include "runtime/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <utility>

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

// Texts longer than this, or holding a line break, are kept in a document from the start.
constexpr qsizetype MAX_PLAIN = 256;
// What ends a text cut at the most a field holds.
constexpr char16_t ELLIPSIS = u'\u2026';
// Qt wraps a word wider than the line by first looking for the word's end on every line, which
// costs the square of the word's length. Past this many characters without a break point a
// word gets an invisible break (a zero-width space) before each further character, so that a
// line costs what it shows; no word this long fits a field, so nothing that fits breaks anew.
constexpr qsizetype MAX_UNBROKEN = 256;
constexpr char16_t BREAK = u'\u200B';
// Measured plain texts kept for reuse; many rows show the same texts.
constexpr qsizetype MAX_MEASURES = 4096;

// Characters that a document turns into breaks or objects, or that text() gives back changed.
bool isPlainLine(const QString& text)
{
    if (text.size() > MAX_PLAIN)
        return false;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case 0x2028:
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1:
        case 0xFFFC:
            return false;
        default:
            break;
        }
    }
    return true;
}

// The text cut to room characters, the last of them an ellipsis, if it is longer (or as long,
// when more text would follow it).
QString capped(QString text, qsizetype room, bool more = false)
{
    if (text.size() < room || (text.size() == room && !more))
        return text;
    if (room <= 0)
        return {};
    qsizetype keep = room - 1;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    text.truncate(keep);
    text += QChar(ELLIPSIS);
    return text;
}

// Where the text gets breaks of its own: before each character (each grapheme) that lies more
// than MAX_UNBROKEN characters after the last place the line breaking would allow a break.
// Only places at or after from count; the text before from is what lies in front of it.
std::vector<qsizetype> breakPoints(const QString& text, qsizetype from = 0)
{
    std::vector<qsizetype> points;
    if (text.size() <= MAX_UNBROKEN)
        return points;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = lines.toNextBoundary(); end > 0; end = lines.toNextBoundary()) {
        if (end - start > MAX_UNBROKEN) {
            const qsizetype first = start + MAX_UNBROKEN;
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + start, end - start);
            graphemes.setPosition(first - start);
            if (!graphemes.isAtBoundary())
                graphemes.toNextBoundary();
            for (qsizetype at = graphemes.position(); at > 0 && start + at < end; at = graphemes.toNextBoundary())
                if (start + at >= from)
                    points.push_back(start + at);
        }
        start = end;
    }
    return points;
}

// The text with a break at each point, and where those breaks lie in the document (the text
// starting at document position docStart).
QString withBreaks(
    QStringView text, const std::vector<qsizetype>& points, qsizetype textStart, int docStart, std::vector<int>& breaks)
{
    auto next = std::lower_bound(points.begin(), points.end(), textStart);
    if (next == points.end() || *next >= textStart + text.size())
        return text.toString();
    QString out;
    out.reserve(text.size() * 2);
    qsizetype from = 0;
    for (; next != points.end() && *next < textStart + text.size(); ++next) {
        const qsizetype at = *next - textStart;
        out += text.mid(from, at - from);
        breaks.push_back(docStart + static_cast<int>(out.size()));
        out += QChar(BREAK);
        from = at;
    }
    out += text.mid(from);
    return out;
}

std::unique_ptr<QTextDocument> newDocument()
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    return doc;
}

void setWrap(QTextDocument& doc, bool wrap)
{
    QTextOption option = doc.defaultTextOption();
    const auto mode = wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
    if (option.wrapMode() == mode)
        return;
    option.setWrapMode(mode);
    doc.setDefaultTextOption(option);
}

struct Measure {
    double height = 0;
    double idealWidth = 0;
    int lines = 1;
};

// Setting the width lays the whole document out again, even when it does not change.
void setLayoutWidth(QTextDocument& doc, double width)
{
    if (doc.textWidth() != width)
        doc.setTextWidth(width);
}

// Lays the document out at a width (-1: as wide as its lines) and reads its extent.
Measure measure(QTextDocument& doc, bool wrap, double width)
{
    setWrap(doc, wrap);
    setLayoutWidth(doc, width);
    Measure m { doc.documentLayout()->documentSize().height(), doc.idealWidth(), 0 };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        m.lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return m;
}

template <typename T>
void appendBytes(QByteArray& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// What decides the layout of a format (colour does not), as bytes.
void appendLayoutKey(QByteArray& key, const TextFormat& f)
{
    const std::string& font = f.font ? *f.font : std::string();
    appendBytes(key, font.size());
    key.append(font.data(), static_cast<qsizetype>(font.size()));
    appendBytes(key, f.size ? *f.size : -1.0);
    appendBytes(key, f.leading ? *f.leading : -1.0);
    const char flags[]
        = { static_cast<char>(f.bold ? int(*f.bold) : 2), static_cast<char>(f.italic ? int(*f.italic) : 2),
              static_cast<char>(f.underline ? int(*f.underline) : 2), static_cast<char>(f.align ? int(*f.align) : 9) };
    key.append(flags, sizeof flags);
}

} // namespace

// A short line in one format is held as plain characters and measured without a document of
// its own; most fields of a list never need more. Everything else lives in a document.
struct TextField::Content {
    QString plain;
    // The default format when the text was set, and the formats applied over the whole of it
    // since, merged.
    TextFormat base;
    std::optional<TextFormat> applied;
    // The text itself when rich; for plain text, the drawing made from it.
    std::unique_ptr<QTextDocument> doc;
    bool rich = false;
    // The document positions of the breaks it holds beyond the text, in order.
    std::vector<int> breaks;

    // Builds the document the way a field sets and formats its text (plain, or plain with breaks).
    void fill(QTextDocument& into, const QString& text) const
    {
        QTextCursor cursor(&into);
        cursor.setBlockFormat(blockFormat(base));
        cursor.setBlockCharFormat(charFormat(base));
        cursor.insertText(text, charFormat(base));
        if (!applied || text.isEmpty())
            return;
        cursor.setPosition(0);
        cursor.setPosition(static_cast<int>(text.size()), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(charFormat(*applied));
        if (applied->align || applied->leading)
            cursor.mergeBlockFormat(blockFormat(*applied));
    }

    // The plain text's extent, from a document built as fill() builds it: the same text in
    // the same formats at the same width measures the same wherever it is laid out.
    [[nodiscard]] Measure measurePlain(bool wrap, double width) const
    {
        static QHash<QByteArray, Measure> measured;
        QByteArray key;
        key.reserve(96 + 2 * plain.size());
        appendLayoutKey(key, base);
        key.append(applied ? '+' : '-');
        if (applied)
            appendLayoutKey(key, *applied);
        key.append(wrap ? 'w' : 'n');
        appendBytes(key, width);
        key.append(reinterpret_cast<const char*>(plain.constData()), plain.size() * 2);
        if (auto it = measured.constFind(key); it != measured.constEnd())
            return *it;
        // A new document each time: one that is cleared and filled again keeps part of the
        // layout of its last text (an empty line keeps the height of the font it had).
        const auto doc = newDocument();
        fill(*doc, plain);
        Measure m = measure(*doc, wrap, width);
        if (measured.size() >= MAX_MEASURES)
            measured.clear();
        measured.insert(key, m);
        return m;
    }
};

TextField::TextField()
    : content_(std::make_unique<Content>())
    , defaultFormat_(TextFormat::defaults())
{
    ensureFonts();
    content_->base = defaultFormat_;
}

// Defined where Doc is complete, which unique_ptr needs to delete it.
TextField::~TextField() = default;

void TextField::changed(const std::function<void()>& change)
{
    invalidate();
    change();
    dirty_ = true;
    // A box that keeps its centre or its right edge moves with the text: that cannot wait.
    if (autoSize_ != AutoSize::None && autoSize_ != AutoSize::Left && !wordWrap_) {
        layOut();
        const double grown = std::exchange(grown_, 0);
        setX(x() - (autoSize_ == AutoSize::Center ? grown / 2 : grown));
    }
    invalidate();
}

std::string TextField::text() const
{
    if (!content_->rich)
        return content_->plain.toStdString();
    QString raw = content_->doc->toRawText();
    if (!content_->breaks.empty()) {
        QString text;
        text.reserve(raw.size());
        qsizetype from = 0;
        for (int at : content_->breaks) {
            text += QStringView(raw).mid(from, at - from);
            from = at + 1;
        }
        text += QStringView(raw).mid(from);
        raw = std::move(text);
    }
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw.toStdString();
}

int TextField::length() const
{
    const Content& c = *content_;
    return static_cast<int>(c.rich ? c.doc->characterCount() - 1 - static_cast<int>(c.breaks.size()) : c.plain.size());
}

int TextField::toDocument(int position) const
{
    const std::vector<int>& breaks = content_->breaks;
    // Break i lies before the character that has breaks[i] - i characters of the text before it.
    std::size_t low = 0, high = breaks.size();
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (breaks[mid] - static_cast<int>(mid) <= position)
            low = mid + 1;
        else
            high = mid;
    }
    return position + static_cast<int>(low);
}

void TextField::makeRich()
{
    Content& c = *content_;
    if (c.rich)
        return;
    if (!c.doc) {
        c.doc = newDocument();
        c.breaks.clear();
        c.fill(*c.doc, withBreaks(c.plain, breakPoints(c.plain), 0, 0, c.breaks));
    }
    c.rich = true;
    c.plain.clear();
}

void TextField::setText(const std::string& text)
{
    changed([&] {
        html_.clear();
        Content& c = *content_;
        c.plain = capped(QString::fromStdString(text), maxLength());
        c.base = defaultFormat_;
        c.applied.reset();
        c.doc.reset();
        c.breaks.clear();
        c.rich = false;
        if (!isPlainLine(c.plain))
            makeRich();
    });
}

void TextField::appendText(const std::string& text)
{
    changed([&] {
        Content& c = *content_;
        const int had = length();
        if (had >= maxLength())
            return;
        QString more = capped(QString::fromStdString(text), maxLength() - had);
        if (!c.rich && !c.applied && c.base == defaultFormat_ && isPlainLine(c.plain + more)) {
            c.plain += more;
            c.doc.reset();
            return;
        }
        makeRich();
        QTextCursor cursor(c.doc.get());
        cursor.movePosition(QTextCursor::End);
        // The word the text ends in may go on in what is appended: its breaks are found with
        // the end of the last line in front.
        QTextCursor before(cursor);
        before.setPosition(
            std::max(cursor.block().position(), cursor.position() - 2 * static_cast<int>(MAX_UNBROKEN) - 2),
            QTextCursor::KeepAnchor);
        // Without the breaks already made, so that they do not end the word.
        const QString tail = before.selectedText().remove(QChar(BREAK));
        const auto points = breakPoints(tail + more, tail.size());
        cursor.insertText(
            withBreaks(more, points, tail.size(), cursor.position(), c.breaks), charFormat(defaultFormat_));
    });
}

void TextField::setHtmlText(const std::string& html)
{
    changed([&] {
        // One edit block for the whole text: outside one, every insert has its whole paragraph
        // broken into script runs again (to place the cursor), which made long formatted texts
        // cost the square of their runs. The new document has no layout yet; it is laid out
        // once, when measured.
        auto doc = newDocument();
        std::vector<qsizetype> points;
        std::vector<int> breaks;
        QTextCursor cursor(doc.get());
        cursor.beginEditBlock();
        cursor.setBlockFormat(blockFormat(defaultFormat_));
        cursor.setBlockCharFormat(charFormat(defaultFormat_));
        struct Made {
            TextFormat format;
            QTextCharFormat chars;
            QTextBlockFormat block;
        };
        // Runs share their formats; each is turned into Qt's once.
        std::unordered_map<const TextFormat*, Made> made;
        const auto runs = HtmlText::parse(html, defaultFormat_.size.value_or(24));
        // The text of the runs up to where the field is full, and the breaks it needs.
        std::vector<QString> pieces;
        pieces.reserve(runs.size());
        {
            const qsizetype room = maxLength();
            QString all;
            for (std::size_t i = 0; i < runs.size() && all.size() < room; ++i) {
                pieces.push_back(capped(QString::fromStdString(runs[i].text), room - all.size(), i + 1 < runs.size()));
                all += pieces.back();
            }
            points = breakPoints(all);
        }
        qsizetype at = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const auto& run = runs[i];
            auto [it, fresh] = made.try_emplace(run.format.get());
            if (fresh) {
                it->second.format = defaultFormat_.mergedWith(*run.format);
                it->second.chars = charFormat(it->second.format);
                it->second.block = blockFormat(it->second.format);
            }
            const Made& f = it->second;
            const QString piece = withBreaks(pieces[i], points, at, cursor.position(), breaks);
            at += pieces[i].size();
            pieces[i] = QString();
            qsizetype from = 0;
            for (;;) {
                qsizetype nl = piece.indexOf(QLatin1Char('\n'), from);
                cursor.insertText(piece.mid(from, nl < 0 ? -1 : nl - from), f.chars);
                if (nl < 0)
                    break;
                cursor.insertBlock(f.block, f.chars);
                from = nl + 1;
            }
            if (run.format->align || run.format->leading)
                cursor.mergeBlockFormat(f.block);
        }
        cursor.endEditBlock();
        Content& c = *content_;
        c.doc = std::move(doc);
        c.breaks = std::move(breaks);
        c.rich = true;
        c.plain.clear();
        html_ = html;
    });
}

void TextField::setDefaultTextFormat(const TextFormat& format) { defaultFormat_ = defaultFormat_.mergedWith(format); }

void TextField::setTextFormat(const TextFormat& format, int begin, int end)
{
    std::tie(begin, end) = span(begin, end);
    if (begin == end)
        return;
    changed([&] {
        Content& c = *content_;
        if (!c.rich && begin == 0 && end == length()) {
            c.applied = c.applied ? c.applied->mergedWith(format) : format;
            c.doc.reset();
            return;
        }
        makeRich();
        QTextCursor cursor(c.doc.get());
        cursor.setPosition(toDocument(begin));
        cursor.setPosition(toDocument(end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(charFormat(format));
        if (format.align || format.leading)
            cursor.mergeBlockFormat(blockFormat(format));
    });
}

TextFormat TextField::textFormat(int begin, int end) const
{
    std::tie(begin, end) = span(begin, end);
    if (begin == end)
        return defaultFormat_;
    const Content& c = *content_;
    if (!c.rich) {
        // As the document would give it back: its formats merged the way the document merges.
        QTextCharFormat chars = charFormat(c.base);
        QTextBlockFormat block = blockFormat(c.base);
        if (c.applied) {
            chars.merge(charFormat(*c.applied));
            if (c.applied->align || c.applied->leading)
                block.merge(blockFormat(*c.applied));
        }
        return fromQt(chars, block);
    }
    std::tie(begin, end) = std::pair { toDocument(begin), toDocument(end) };
    std::optional<TextFormat> shared;
    for (QTextBlock block = c.doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            int a = fragment.position(), b = a + fragment.length();
            if (b <= begin || a >= end)
                continue;
            TextFormat f = fromQt(fragment.charFormat(), block.blockFormat());
            shared = shared ? common(*shared, f) : f;
        }
    }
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

// The box follows the text only with automatic sizing: its width when the text does not
// wrap, its height always. Otherwise the box needs no layout.
double TextField::boxWidth() const
{
    if (autoSize_ != AutoSize::None && !wordWrap_)
        layOut();
    return boxWidth_;
}

double TextField::boxHeight() const
{
    if (autoSize_ != AutoSize::None)
        layOut();
    return boxHeight_;
}

double TextField::textWidth() const
{
    layOut();
    return textWidth_;
}

double TextField::textHeight() const
{
    layOut();
    return textHeight_;
}

double TextField::maxScrollY() const { return std::max(0.0, textHeight() + 2 * GUTTER - boxHeight()); }

void TextField::setScrollY(double y)
{
    const double clamped = std::clamp(y, 0.0, maxScrollY());
    if (clamped == scrollY_)
        return;
    scrollY_ = clamped;
    lookChanged();
}

int TextField::numLines() const
{
    layOut();
    return lines_;
}

void TextField::layOut() const
{
    if (!dirty_)
        return;
    dirty_ = false;
    ++layoutCount_;
    const Content& c = *content_;
    auto measured
        = [&](bool wrap, double width) { return c.doc ? measure(*c.doc, wrap, width) : c.measurePlain(wrap, width); };
    if (autoSize_ != AutoSize::None && !wordWrap_) {
        // Without wrapping the box takes the width of the text, around the edge or centre it keeps.
        double newWidth = std::ceil(measured(false, -1).idealWidth) + 2 * GUTTER;
        if (autoSize_ != AutoSize::Left)
            grown_ += (newWidth - boxWidth_) * scaleX();
        boxWidth_ = newWidth;
    }
    Measure m = measured(wordWrap_, std::max(0.0, boxWidth_ - 2 * GUTTER));
    textWidth_ = m.idealWidth;
    textHeight_ = m.height;
    lines_ = m.lines;
    if (autoSize_ != AutoSize::None)
        boxHeight_ = std::ceil(m.height) + 2 * GUTTER;
}

const QTextDocument& TextField::drawnDocument() const
{
    layOut();
    Content& c = *content_;
    if (!c.doc) {
        c.doc = newDocument();
        c.fill(*c.doc, c.plain);
    }
    setWrap(*c.doc, wordWrap_);
    setLayoutWidth(*c.doc, std::max(0.0, boxWidth_ - 2 * GUTTER));
    return *c.doc;
}

Rect TextField::contentBounds() const { return { 0, 0, boxWidth(), boxHeight() }; }

// The whole box takes the pointer, including the parts without text.
bool TextField::hitTestContent(Point local) const { return contentBounds().contains(local); }

void TextField::paintContent(QPainter& painter) const
{
    const QTextDocument& doc = drawnDocument();
    painter.save();
    painter.setClipRect(QRectF(0, 0, boxWidth_, boxHeight_), Qt::IntersectClip);
    painter.translate(GUTTER, GUTTER - scrollY_);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, QColor::fromRgb(defaultFormat_.color.value_or(0)));
    // Only the lines that reach into the area being repainted are drawn: a long text costs
    // what shows of it.
    context.clip = painter.clipBoundingRect();
    if (!context.clip.isEmpty())
        doc.documentLayout()->draw(&painter, context);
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
