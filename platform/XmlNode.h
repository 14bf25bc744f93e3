#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The stored form of a parsed element; only XmlDocument and XmlElement build or read it.
struct XmlNode {
    struct Characters {
        std::string text;
        bool cdata = false;
    };
    // One element or one run of character data. The character data lies apart, so that a
    // slot costs 24 bytes: a document of many small records holds one slot per record.
    struct Content {
        std::shared_ptr<const XmlNode> element; // null for character data
        std::unique_ptr<Characters> characters; // null for an element
        [[nodiscard]] bool cdata() const { return characters && characters->cdata; }
        [[nodiscard]] const std::string& text() const
        {
            static const std::string none;
            return characters ? characters->text : none;
        }
    };

    XmlNode() = default;
    // Frees the subtree with a loop instead of one call per level, so that the depth of a
    // tree never decides how much stack its release takes.
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Content> content;
};

} // namespace platform
