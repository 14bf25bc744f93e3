#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct XmlNode;

// One element of a parsed XML document: a cheap, immutable handle that keeps its
// subtree alive. Obtained from XmlDocument.
class XmlElement {
public:
    explicit XmlElement(std::shared_ptr<const XmlNode> node);

    [[nodiscard]] const std::string& name() const;
    // The attribute's value, or nothing when the element has no attribute of that name.
    [[nodiscard]] std::optional<std::string> attribute(const std::string& name) const;
    // The attribute's value, or the empty text when it is absent.
    [[nodiscard]] std::string attributeText(const std::string& name) const;
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& attributes() const;
    // Child elements, in document order: all of them, or those of one name.
    [[nodiscard]] std::vector<XmlElement> children() const;
    [[nodiscard]] std::vector<XmlElement> children(const std::string& name) const;
    // The element's own character data (text and CDATA children, joined). Text nodes made
    // only of white space are left out, so the line breaks around a CDATA section are not
    // part of the text.
    [[nodiscard]] std::string text() const;
    // The element as XML text, indented by two blanks per level, for log lines.
    [[nodiscard]] std::string toXmlString() const;
    // A list of elements as XML text: each element's form, one after another on new lines.
    [[nodiscard]] static std::string toXmlString(const std::vector<XmlElement>& elements);

private:
    std::shared_ptr<const XmlNode> node_;
};

} // namespace platform
