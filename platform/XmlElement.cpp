#include "platform/XmlElement.h"
#include "runtime/TextUtil.h"

#include "platform/XmlNode.h"

namespace platform {

namespace {

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string escape(const std::string& text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string contentText(const XmlNode::Content& c)
{
    return c.cdata ? "<![CDATA[" + c.text + "]]>" : escape(rt::trimmed(c.text), false);
}

void writeElement(const XmlNode& node, int depth, std::string& out)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + "<" + node.name;
    for (const auto& [name, value] : node.attributes)
        out += " " + name + "=\"" + escape(value, true) + "\"";

    std::vector<const XmlNode::Content*> shown;
    bool hasElements = false;
    for (const auto& c : node.content) {
        if (c.element)
            hasElements = true;
        if (c.element || c.cdata || !isBlank(c.text))
            shown.push_back(&c);
    }
    if (shown.empty()) {
        out += "/>";
        return;
    }
    out += ">";
    if (!hasElements) {
        // Simple content stays on the element's line.
        for (const auto* c : shown)
            out += contentText(*c);
    } else {
        for (const auto* c : shown) {
            out += "\n";
            if (c->element)
                writeElement(*c->element, depth + 1, out);
            else
                out += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + contentText(*c);
        }
        out += "\n" + indent;
    }
    out += "</" + node.name + ">";
}

} // namespace

XmlElement::XmlElement(std::shared_ptr<const XmlNode> node)
    : node_(std::move(node))
{
}

const std::string& XmlElement::name() const { return node_->name; }

std::optional<std::string> XmlElement::attribute(const std::string& name) const
{
    for (const auto& [key, value] : node_->attributes)
        if (key == name)
            return value;
    return std::nullopt;
}

std::string XmlElement::attributeText(const std::string& name) const { return attribute(name).value_or(std::string()); }

const std::vector<std::pair<std::string, std::string>>& XmlElement::attributes() const { return node_->attributes; }

std::vector<XmlElement> XmlElement::children() const
{
    std::vector<XmlElement> result;
    for (const auto& c : node_->content)
        if (c.element)
            result.emplace_back(c.element);
    return result;
}

std::vector<XmlElement> XmlElement::children(const std::string& name) const
{
    std::vector<XmlElement> result;
    for (const auto& c : node_->content)
        if (c.element && c.element->name == name)
            result.emplace_back(c.element);
    return result;
}

std::string XmlElement::text() const
{
    std::string result;
    for (const auto& c : node_->content)
        if (!c.element && (c.cdata || !isBlank(c.text)))
            result += c.text;
    return result;
}

std::string XmlElement::toXmlString() const
{
    std::string out;
    writeElement(*node_, 0, out);
    return out;
}

std::string XmlElement::toXmlString(const std::vector<XmlElement>& elements)
{
    std::string out;
    for (const auto& element : elements) {
        if (!out.empty())
            out += "\n";
        out += element.toXmlString();
    }
    return out;
}

} // namespace platform
