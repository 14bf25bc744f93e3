#include "platform/XmlDocument.h"

#include <QXmlStreamReader>
#include <cstring>
#include <regex>

#include "platform/XmlNode.h"

namespace platform {

namespace {

// Writes "&amp;" for every "&" that begins no reference; CDATA sections, comments and
// processing instructions are copied as they stand.
std::string escapeBareAmpersands(const std::string& text)
{
    static const std::regex reference(R"(^&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z_:][A-Za-z0-9._:-]*);)");
    struct Verbatim {
        const char* open;
        const char* close;
    };
    static const Verbatim verbatim[] = {{"<![CDATA[", "]]>"}, {"<!--", "-->"}, {"<?", "?>"}};

    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool copied = false;
        for (const auto& v : verbatim) {
            if (text.compare(i, std::strlen(v.open), v.open) == 0) {
                auto end = text.find(v.close, i + std::strlen(v.open));
                end = end == std::string::npos ? text.size() : end + std::strlen(v.close);
                out.append(text, i, end - i);
                i = end;
                copied = true;
                break;
            }
        }
        if (copied)
            continue;
        if (text[i] == '&') {
            const auto window = text.substr(i, 64);
            if (!std::regex_search(window, reference)) {
                out += "&amp;";
                ++i;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string str(QStringView view) { return view.toString().toStdString(); }

} // namespace

std::optional<XmlDocument> XmlDocument::parse(const std::string& text, std::string* error)
{
    // A text without markup holds no element; it is not an error.
    if (text.find('<') == std::string::npos)
        return XmlDocument(std::nullopt);

    const std::string source = text.find('&') == std::string::npos ? text : escapeBareAmpersands(text);
    QXmlStreamReader reader(QByteArray::fromStdString(source));
    std::shared_ptr<XmlNode> root;
    std::vector<XmlNode*> open;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_shared<XmlNode>();
            node->name = str(reader.qualifiedName());
            for (const auto& a : reader.attributes())
                node->attributes.emplace_back(str(a.qualifiedName()), str(a.value()));
            if (open.empty())
                root = node;
            else
                open.back()->content.push_back({node, {}, false});
            open.push_back(node.get());
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back()->content.push_back({nullptr, str(reader.text()), reader.isCDATA()});
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (error)
            *error = "line " + std::to_string(reader.lineNumber()) + ": " +
                     reader.errorString().toStdString();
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
    return root_ ? root_->children(name) : std::vector<XmlElement>{};
}

std::string XmlDocument::toXmlString() const { return root_ ? root_->toXmlString() : std::string(); }

} // namespace platform
