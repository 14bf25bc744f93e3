#include "platform/XmlDocument.h"

#include <QXmlStreamReader>
#include <cctype>
#include <cstring>

#include "platform/XmlNode.h"

namespace platform {

namespace {

// Whether text[at] ("&") begins a reference: &name; &#digits; or &#xhex;
bool beginsReference(const std::string& text, std::size_t at)
{
    std::size_t i = at + 1;
    // Tests the character at the current i and is false at the end of the text, so a reference cut
    // short counts as none. The cast is needed because the cctype functions do not accept negative
    // char values.
    auto is = [&](auto test) { return i < text.size() && test(static_cast<unsigned char>(text[i])); };
    if (is([](unsigned char c) { return c == '#'; })) {
        ++i;
        const bool hex = is([](unsigned char c) { return c == 'x'; });
        if (hex)
            ++i;
        const std::size_t digits = i;
        while (is([hex](unsigned char c) { return hex ? std::isxdigit(c) != 0 : std::isdigit(c) != 0; }))
            ++i;
        // At least one digit is required, so the "&" of "&#;" or "&#x;" is taken as bare.
        return i > digits && is([](unsigned char c) { return c == ';'; });
    }
    if (!is([](unsigned char c) { return std::isalpha(c) || c == '_' || c == ':'; }))
        return false;
    while (is([](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == ':' || c == '-'; }))
        ++i;
    // Only the form is checked: an undefined "&foo;" is left for the reader to judge, while in
    // "a&b=1" the "=" comes where ";" should be, so that "&" is bare.
    return is([](unsigned char c) { return c == ';'; });
}

// Writes "&amp;" for every "&" that begins no reference; CDATA sections, comments and
// processing instructions are copied as they stand.
std::string escapeBareAmpersands(const std::string& text)
{
    struct Verbatim {
        const char* open;
        const char* close;
    };
    // References are not expanded inside these, so escaping there would change the content: a
    // CDATA "a & b" would be read as "a &amp; b".
    static const Verbatim verbatim[] = { { "<![CDATA[", "]]>" }, { "<!--", "-->" }, { "<?", "?>" } };

    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool copied = false;
        for (const auto& v : verbatim) {
            if (text.compare(i, std::strlen(v.open), v.open) == 0) {
                auto end = text.find(v.close, i + std::strlen(v.open));
                // An unclosed construct is copied to the end of the text, leaving the reader to
                // report it.
                end = end == std::string::npos ? text.size() : end + std::strlen(v.close);
                out.append(text, i, end - i);
                i = end;
                copied = true;
                break;
            }
        }
        // Starts over because another construct may follow directly, or i may now be at the end of
        // the text.
        if (copied)
            continue;
        if (text[i] == '&' && !beginsReference(text, i)) {
            out += "&amp;";
            ++i;
            continue;
        }
        out += text[i++];
    }
    return out;
}

std::string str(QStringView view) { return view.toString().toStdString(); }

// The four characters XML counts as white space; std::isspace would accept others too, such as the
// form feed.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the text is only white space, comments and processing instructions (the XML
// declaration among them), each one closed: a prolog with no element after it.
bool onlyProlog(const std::string& text)
{
    struct Construct {
        const char* open;
        const char* close;
    };
    static const Construct constructs[] = { { "<!--", "-->" }, { "<?", "?>" } };
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; // a UTF-8 byte order mark
    while (i < text.size()) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        const Construct* found = nullptr;
        for (const auto& c : constructs)
            if (text.compare(i, std::strlen(c.open), c.open) == 0)
                found = &c;
        // Plain text, an element or a DOCTYPE ends the search here, so a text holding one of them
        // is not taken for an empty document.
        if (!found)
            return false;
        const auto end = text.find(found->close, i + std::strlen(found->open));
        if (end == std::string::npos)
            return false;
        i = end + std::strlen(found->close);
    }
    return true;
}

} // namespace

std::optional<XmlDocument::DeclaredEncoding> XmlDocument::declaredEncoding(const std::string& text)
{
    const std::size_t from = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (text.compare(from, 6, "<?xml ") != 0)
        return std::nullopt;
    const std::size_t end = text.find("?>", from);
    if (end == std::string::npos || end - from > 512)
        return std::nullopt;
    const std::size_t at = text.find("encoding", from);
    if (at == std::string::npos || at > end)
        return std::nullopt;
    auto skipSpace = [&](std::size_t i) {
        while (i < end && isSpace(text[i]))
            ++i;
        return i;
    };
    std::size_t i = skipSpace(at + 8);
    if (i >= end || text[i] != '=')
        return std::nullopt;
    i = skipSpace(i + 1);
    if (i >= end || (text[i] != '"' && text[i] != '\''))
        return std::nullopt;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string::npos || close > end)
        return std::nullopt;
    return DeclaredEncoding { at, close + 1 - at, text.substr(i + 1, close - i - 1) };
}

std::optional<XmlDocument> XmlDocument::parse(const std::string& text, std::string* error)
{
    return read(text, nullptr, error);
}

std::optional<XmlDocument> XmlDocument::parse(
    const std::string& text, const std::vector<std::string>& recordPath, std::string* error)
{
    return read(text, &recordPath, error);
}

std::optional<XmlDocument> XmlDocument::read(
    const std::string& text, const std::vector<std::string>* recordPath, std::string* error)
{
    // A text without markup holds no element; it is not an error.
    if (text.find('<') == std::string::npos)
        return XmlDocument(std::nullopt);

    // Read where it lies where it can: a copy only when bare ampersands are escaped or the
    // declared encoding is blanked.
    std::string copy;
    const std::string* input = &text;
    if (text.find('&') != std::string::npos) {
        copy = escapeBareAmpersands(text);
        input = &copy;
    }
    // Blanked in place, so that the reader takes the text as the UTF-8 it is and its line
    // numbers stay as they were.
    if (const auto declared = declaredEncoding(*input)) {
        if (input == &text)
            copy = text;
        copy.replace(declared->at, declared->length, declared->length, ' ');
        input = &copy;
    }
    const std::string& source = *input;
    QXmlStreamReader reader(QByteArray::fromRawData(source.data(), static_cast<qsizetype>(source.size())));
    std::shared_ptr<XmlNode> root;
    std::vector<XmlNode*> open; // the elements kept, from the root to the innermost open one
    std::size_t depth = 0; // the elements open, kept or not
    std::size_t dropped = 0; // of those, the ones inside an element that is not kept
    // With a record path, an element is kept when it lies on the path: the root, then an
    // element of each name in turn down to the records, which keep their attributes and their
    // text but no child element. Everything else is dropped as it is read.
    auto kept = [&](QStringView name) {
        if (!recordPath || depth == 0)
            return true;
        return depth <= recordPath->size() && name == QString::fromStdString((*recordPath)[depth - 1]);
    };
    auto keepsText = [&] { return !recordPath || open.size() == recordPath->size() + 1; };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (depth == MAX_DEPTH) {
                if (error)
                    *error = "line " + std::to_string(reader.lineNumber()) + ": elements nested deeper than "
                        + std::to_string(MAX_DEPTH) + " levels";
                return std::nullopt;
            }
            if (dropped > 0 || !kept(reader.qualifiedName())) {
                ++dropped;
                ++depth;
                break;
            }
            ++depth;
            auto node = std::make_shared<XmlNode>();
            node->name = str(reader.qualifiedName());
            for (const auto& a : reader.attributes())
                node->attributes.emplace_back(str(a.qualifiedName()), str(a.value()));
            if (open.empty())
                root = node;
            else
                open.back()->content.push_back({ node, nullptr });
            open.push_back(node.get());
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (dropped > 0)
                --dropped;
            else
                open.pop_back();
            break;
        case QXmlStreamReader::DTD:
            // The documents the app reads declare no entities; one that does could make each
            // short reference stand for kilobytes, so it is refused like malformed markup.
            if (!reader.entityDeclarations().isEmpty() || reader.text().contains(QLatin1String("<!ENTITY"))) {
                if (error)
                    *error = "line " + std::to_string(reader.lineNumber())
                        + ": a document type declaration that declares entities";
                return std::nullopt;
            }
            break;
        case QXmlStreamReader::Characters: {
            // White space alone between elements is never read (text() and the XML form leave
            // it out), so it is not kept; text next to text of its kind, where the elements
            // between were dropped, joins it.
            if (open.empty() || dropped > 0 || !keepsText() || (reader.isWhitespace() && !reader.isCDATA()))
                break;
            auto& content = open.back()->content;
            if (!content.empty() && !content.back().element && content.back().cdata() == reader.isCDATA())
                content.back().characters->text += str(reader.text());
            else
                content.push_back({ nullptr,
                    std::make_unique<XmlNode::Characters>(
                        XmlNode::Characters { str(reader.text()), reader.isCDATA() }) });
            break;
        }
        default:
            break;
        }
    }
    // The reader cannot tell a prolog that ends the text from a cut document; a text that
    // holds no element at all is an empty document.
    if (!root && (!reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        && onlyProlog(source))
        return XmlDocument(std::nullopt);
    if (reader.hasError()) {
        if (error)
            *error = "line " + std::to_string(reader.lineNumber()) + ": " + reader.errorString().toStdString();
        return std::nullopt;
    }
    if (!root) {
        if (error)
            *error = "no root element";
        return std::nullopt;
    }
    return XmlDocument(XmlElement(root));
}

std::vector<XmlElement> XmlDocument::rootChildren(const std::string& name) const
{
    return root_ ? root_->children(name) : std::vector<XmlElement> {};
}

std::string XmlDocument::toXmlString() const { return root_ ? root_->toXmlString() : std::string(); }

} // namespace platform
