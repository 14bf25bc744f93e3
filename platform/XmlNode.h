#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The stored form of a parsed element; only XmlDocument and XmlElement build or read it.
struct XmlNode {
    struct Content {
        std::shared_ptr<const XmlNode> element; // null for character data
        std::string text;
        bool cdata = false;
    };
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Content> content;
};

} // namespace platform
