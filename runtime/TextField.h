#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "runtime/DisplayObject.h"
#include "runtime/TextFormat.h"

class QTextDocument;

namespace rt {

// A box of text: plain text or a small HTML subset (b, i, u, font with color/size/face, p, br;
// other tags are dropped and their content kept, entities &amp; &lt; &gt; &quot; &apos; &nbsp;
// and &#N; are decoded). Word wrap breaks a word that no line can hold anywhere. Sizes are
// layout pixels. The box is what setWidth/setHeight set; with automatic sizing the height (and
// without word wrap the width) follows the laid-out text.
class TextField : public DisplayObject {
public:
    enum class AutoSize { None, Left, Center, Right };
    // Space between the box and the text on every side.
    static constexpr double GUTTER = 2;
    // The most characters a field holds: more could not be laid out or drawn in reasonable
    // time. Longer text is cut and ends in an ellipsis. A field that does not wrap draws each
    // line whole, however little of it shows, and holds less: text set while it does not wrap
    // is cut at MAX_UNWRAPPED_LENGTH.
    static constexpr int MAX_LENGTH = 1 << 20;
    static constexpr int MAX_UNWRAPPED_LENGTH = 1 << 14;
    [[nodiscard]] int maxLength() const { return wordWrap_ ? MAX_LENGTH : MAX_UNWRAPPED_LENGTH; }

    TextField();
    ~TextField() override;

    // Plain characters; line feeds start new lines. Uses the default format.
    [[nodiscard]] std::string text() const;
    void setText(const std::string& text);
    void appendText(const std::string& text);
    // The HTML last given with setHtmlText ("" once plain text was set).
    [[nodiscard]] const std::string& htmlText() const { return html_; }
    // Parts that set no format of their own take the default format.
    void setHtmlText(const std::string& html);
    [[nodiscard]] int length() const;

    // Applies to text set from now on.
    [[nodiscard]] const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& format);
    // Applies the format's settings to the characters [begin, end); -1 means the whole text
    // (begin alone: that one character).
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    // The settings the characters [begin, end) share (empty where they differ).
    [[nodiscard]] TextFormat textFormat(int begin = -1, int end = -1) const;

    // The colour of all the text, and of text set later.
    [[nodiscard]] std::uint32_t textColor() const;
    void setTextColor(std::uint32_t color);

    [[nodiscard]] bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    [[nodiscard]] bool multiline() const { return multiline_; }
    void setMultiline(bool multiline) { multiline_ = multiline; }
    [[nodiscard]] AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize autoSize);
    [[nodiscard]] bool selectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    // The box, before scaling.
    [[nodiscard]] double boxWidth() const;
    [[nodiscard]] double boxHeight() const;
    // These set the box (times the scale), not the scale.
    void setWidth(double width) override;
    void setHeight(double height) override;
    // The extent of the laid-out text: its widest line and its total height.
    [[nodiscard]] double textWidth() const;
    [[nodiscard]] double textHeight() const;
    [[nodiscard]] int numLines() const;

    // How far the text is scrolled up inside its box, in layout pixels: 0 shows its first
    // line at the top; the box itself stays where it is.
    [[nodiscard]] double scrollY() const { return scrollY_; }
    // Kept within 0 and maxScrollY().
    void setScrollY(double y);
    // What of the text lies below the box: how far it can scroll.
    [[nodiscard]] double maxScrollY() const;

    [[nodiscard]] Rect contentBounds() const override;
    [[nodiscard]] bool hitTestContent(Point local) const override;
    void paintContent(QPainter& painter) const override;

    static AutoSize autoSizeFromName(const std::string& name);

    // How many times the field has laid its text out to measure it; tests count it.
    [[nodiscard]] int layoutCount() const { return layoutCount_; }

private:
    struct Content;
    // The text is laid out when its extent is first asked for (or when the field is drawn),
    // once for all the changes made before.
    void layOut() const;
    // The document that draws the text, made when the field is first drawn.
    [[nodiscard]] const QTextDocument& drawnDocument() const;
    // Moves the text into a document of its own, for changes the plain form cannot hold.
    void makeRich();
    // Where a character of the text lies in the document, which may hold breaks of its own.
    [[nodiscard]] int toDocument(int position) const;
    // [begin, end) as setTextFormat reads it, within the text.
    [[nodiscard]] std::pair<int, int> span(int begin, int end) const;
    void changed(const std::function<void()>& change);
    std::unique_ptr<Content> content_;
    TextFormat defaultFormat_;
    std::string html_;
    mutable double boxWidth_ = 100;
    mutable double boxHeight_ = 100;
    mutable double textWidth_ = 0;
    mutable double textHeight_ = 0;
    mutable int lines_ = 1;
    mutable bool dirty_ = true;
    mutable int layoutCount_ = 0;
    // How far an automatic width moved the edge that the box does not keep.
    mutable double grown_ = 0;
    double scrollY_ = 0;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    AutoSize autoSize_ = AutoSize::None;
};

} // namespace rt
