#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/XmlElement.h"

namespace platform {

// A parsed XML document. A text without any element (an empty text, plain text, or only an
// XML declaration and comments) is a document with no elements; markup that is not well-formed, or more than one root
// element, does not parse. An "&" that begins no character or entity reference is read
// as the plain character, as hand-written data files often hold one in a web address.
// Elements nested deeper than MAX_DEPTH levels do not parse either, nor does a document type
// declaration that declares entities, so that a hostile text costs no more than its length.
class XmlDocument {
public:
    static constexpr std::size_t MAX_DEPTH = 256;

    // The text is UTF-8, already decoded from whatever encoding its bytes were in: the
    // encoding that its declaration names is not applied again.
    [[nodiscard]] static std::optional<XmlDocument> parse(const std::string& text, std::string* error = nullptr);
    // The same, keeping only what a reader of records needs: the root, the elements named by
    // recordPath below it in turn ({"calender", "topic", "subtopic"}), and of the last of these,
    // the records, their attributes and text. Every other element is dropped as it is read, so
    // that a document holds memory for its records only.
    [[nodiscard]] static std::optional<XmlDocument> parse(
        const std::string& text, const std::vector<std::string>& recordPath, std::string* error = nullptr);

    // Where the XML declaration at the very start of the text (after a UTF-8 byte-order
    // mark) names an encoding: the pseudo-attribute `encoding="..."` from its first to its
    // last character, and the name it gives. Read as ASCII.
    struct DeclaredEncoding {
        std::size_t at = 0;
        std::size_t length = 0;
        std::string name;
    };
    [[nodiscard]] static std::optional<DeclaredEncoding> declaredEncoding(const std::string& text);

    // The root element, or nothing for a document without elements.
    [[nodiscard]] const std::optional<XmlElement>& root() const { return root_; }
    // The root's child elements of that name in document order; empty without a root.
    [[nodiscard]] std::vector<XmlElement> rootChildren(const std::string& name) const;
    // The whole document as XML text; empty without a root.
    [[nodiscard]] std::string toXmlString() const;

private:
    [[nodiscard]] static std::optional<XmlDocument> read(
        const std::string& text, const std::vector<std::string>* recordPath, std::string* error);
    explicit XmlDocument(std::optional<XmlElement> root)
        : root_(std::move(root))
    {
    }
    std::optional<XmlElement> root_;
};

} // namespace platform
