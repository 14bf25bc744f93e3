/*
 * Gives read access to a parsed XML tree through handles that share ownership of its nodes, and
 * turns a subtree back into indented text. Lookups walk one node's attributes or direct content
 * and return copies, child handles or references into the node. Writing goes through writeElement,
 * which drops blank text and trims the rest, so its output is a readable form rather than a copy
 * of the source.
 */
#include "platform/XmlElement.h"
#include "runtime/TextUtil.h"

#include "platform/XmlNode.h"

#include <algorithm>

namespace platform {

namespace {

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Quotes are replaced only in attribute values, which are written between double quotes: a"b
// becomes a&quot;b there but stays as it is in element text.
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

// CDATA is written untouched, while plain text is trimmed before it is escaped, so "  a & b "
// comes out as "a &amp; b".
std::string contentText(const XmlNode::Content& c)
{
    return c.cdata() ? "<![CDATA[" + c.text() + "]]>" : escape(rt::trimmed(c.text()), false);
}

// Writes the subtree with an explicit stack of open elements rather than one call per
// level, so that a deep tree cannot exhaust the stack.
void writeElement(const XmlNode& root, std::string& out)
{
    // One element whose end tag is still to be written. The pointers refer into the node tree,
    // which must outlive the walk; next is the index of the first entry in shown not yet written.
    struct Open {
        const XmlNode* node;
        std::size_t depth;
        std::vector<const XmlNode::Content*> shown;
        std::size_t next = 0;
    };
    std::vector<Open> open;
    auto indent = [](std::size_t depth) { return std::string(depth * 2, ' '); };

    // Writes the start tag; an element with child elements stays open on the stack, any
    // other is written whole.
    auto begin = [&](const XmlNode& node, std::size_t depth) {
        out += indent(depth) + "<" + node.name;
        for (const auto& [name, value] : node.attributes)
            out += " " + name + "=\"" + escape(value, true) + "\"";
        std::vector<const XmlNode::Content*> shown;
        bool hasElements = false;
        for (const auto& c : node.content) {
            if (c.element)
                hasElements = true;
            // A CDATA section is kept even when blank, so an element holding only an empty one is
            // not written in the short "/>" form.
            if (c.element || c.cdata() || !isBlank(c.text()))
                shown.push_back(&c);
        }
        if (shown.empty()) {
            out += "/>";
            return;
        }
        out += ">";
        if (hasElements) {
            open.push_back({ &node, depth, std::move(shown) });
            return;
        }
        // Simple content stays on the element's line.
        for (const auto* c : shown)
            out += contentText(*c);
        out += "</" + node.name + ">";
    };

    // A root without child elements is finished by this call and leaves the stack empty. Otherwise
    // the loop goes on: <a><b>x</b></a> gives <a>, then <b>x</b> indented by two blanks, then
    // </a>, each on its own line.
    begin(root, 0);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.shown.size()) {
            out += "\n" + indent(top.depth) + "</" + top.node->name + ">";
            open.pop_back();
            continue;
        }
        // The index moves on and the depth is copied before begin can reallocate the stack. The
        // content pointer stays valid because it points into the tree, not into the stack.
        const XmlNode::Content* c = top.shown[top.next++];
        const std::size_t depth = top.depth + 1;
        out += "\n";
        if (c->element)
            begin(*c->element, depth); // may grow the stack: top is not used after this
        else
            out += indent(depth) + contentText(*c);
    }
}

} // namespace

// The node must not be null, as the accessors dereference it unchecked.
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

// The lists are made at their size: a document of many records holds one handle per record.
std::vector<XmlElement> XmlElement::children() const
{
    std::vector<XmlElement> result;
    result.reserve(static_cast<std::size_t>(std::count_if(
        node_->content.begin(), node_->content.end(), [](const auto& c) { return c.element != nullptr; })));
    // Each handle shares ownership of its child node, so it stays usable after the parent's handle
    // is gone.
    for (const auto& c : node_->content)
        if (c.element)
            result.emplace_back(c.element);
    return result;
}

std::vector<XmlElement> XmlElement::children(const std::string& name) const
{
    std::vector<XmlElement> result;
    result.reserve(static_cast<std::size_t>(std::count_if(node_->content.begin(), node_->content.end(),
        [&](const auto& c) { return c.element && c.element->name == name; })));
    for (const auto& c : node_->content)
        if (c.element && c.element->name == name)
            result.emplace_back(c.element);
    return result;
}

// Looks at direct content only, and joins the pieces without separator or trimming: " a " keeps
// its blanks here, though toXmlString drops them.
std::string XmlElement::text() const
{
    std::string result;
    for (const auto& c : node_->content)
        if (!c.element && (c.cdata() || !isBlank(c.text())))
            result += c.text();
    return result;
}

std::string XmlElement::toXmlString() const
{
    std::string out;
    writeElement(*node_, out);
    return out;
}

std::string XmlElement::toXmlString(const std::vector<XmlElement>& elements)
{
    std::string out;
    for (const auto& element : elements) {
        // An element's form is never empty, so this puts a line break between elements and none
        // before the first.
        if (!out.empty())
            out += "\n";
        out += element.toXmlString();
    }
    return out;
}

} // namespace platform
