#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/JsonValue.h"
#include "platform/XmlDocument.h"
#include "platform/XmlNode.h"

using platform::JsonValue;
using platform::XmlDocument;

namespace {

std::string repeat(const std::string& unit, std::size_t times)
{
    std::string out;
    out.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += unit;
    return out;
}

std::string nestedXml(std::size_t depth, bool closed)
{
    return repeat("<a>", depth) + (closed ? repeat("</a>", depth) : std::string());
}

std::string nestedJson(std::size_t depth, const std::string& open, const std::string& close)
{
    // An object member needs a value at the innermost level.
    return repeat(open, depth) + (open.back() == ':' ? "1" : "") + repeat(close, depth);
}

// A reader: the text form of what it read, or nothing with the reason in error.
using Reader = std::function<std::optional<std::string>(const std::string&, std::string*)>;

std::optional<std::string> readXml(const std::string& text, std::string* error)
{
    auto doc = XmlDocument::parse(text, error);
    return doc ? std::optional(doc->toXmlString()) : std::nullopt;
}

std::optional<std::string> readJson(const std::string& text, std::string* error)
{
    auto value = JsonValue::parse(text, error);
    return value ? std::optional(value->toJson()) : std::nullopt;
}

// Each reader stops at its nesting limit: it keeps one entry per open level up to the limit and
// never more, so a deeper text costs no more than reading it once. Beyond the limit the text
// fails like a malformed one, with a reason.
struct HostileCase {
    const char* name;
    Reader read;
    std::function<std::string()> text;
    bool parses;
};

class Hostile : public testing::TestWithParam<HostileCase> { };

} // namespace

TEST_P(Hostile, FailsCleanlyBeyondTheNestingLimit)
{
    const HostileCase& c = GetParam();
    std::string error;
    auto printed = c.read(c.text(), &error);
    ASSERT_EQ(printed.has_value(), c.parses) << error;
    if (printed) {
        // What was read prints, and the print reads back as the same.
        EXPECT_EQ(c.read(*printed, nullptr), printed);
    } else {
        EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Hostile,
    testing::Values(
        HostileCase { "XmlAtTheLimit", readXml, [] { return nestedXml(XmlDocument::MAX_DEPTH, true); }, true },
        HostileCase { "XmlOneBeyond", readXml, [] { return nestedXml(XmlDocument::MAX_DEPTH + 1, true); }, false },
        HostileCase { "XmlDepth100000", readXml, [] { return nestedXml(100000, true); }, false },
        HostileCase { "XmlDepth1000000", readXml, [] { return nestedXml(1000000, true); }, false },
        HostileCase { "XmlDepth1000000Unclosed", readXml, [] { return nestedXml(1000000, false); }, false },
        HostileCase { "XmlDepth1000000WithText", readXml,
            [] { return "<?xml version=\"1.0\"?>" + repeat("<n a=\"1\">x", 1000000); }, false },
        HostileCase { "JsonAtTheLimit", readJson, [] { return nestedJson(JsonValue::MAX_DEPTH, "[", "]"); }, true },
        HostileCase { "JsonObjectsAtTheLimit", readJson,
            [] { return "[" + nestedJson(JsonValue::MAX_DEPTH - 1, "{\"a\":", "}") + "]"; }, true },
        HostileCase { "JsonOneBeyond", readJson, [] { return nestedJson(JsonValue::MAX_DEPTH + 1, "[", "]"); }, false },
        HostileCase { "JsonDepth100000", readJson, [] { return nestedJson(100000, "[", "]"); }, false },
        HostileCase { "JsonDepth1000000", readJson, [] { return nestedJson(1000000, "[", "]"); }, false },
        HostileCase { "JsonDepth1000000Unclosed", readJson, [] { return repeat("[", 1000000); }, false },
        HostileCase { "JsonObjects1000000", readJson, [] { return nestedJson(1000000, "{\"a\":", "}"); }, false },
        HostileCase { "JsonMixed1000000", readJson, [] { return nestedJson(500000, "[{\"k\":", "}]"); }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlEntities, ADeclaredEntityIsRefusedBeforeAnyReferenceExpands)
{
    // 0.4 MB that would expand to 400 MB: one 4 KB entity referenced 100,000 times.
    const std::string text = "<!DOCTYPE notices [<!ENTITY big \"" + std::string(4096, 'x') + "\">]><notices>"
        + repeat("<notifications body=\"&big;\"/>", 100000) + "</notices>";
    std::string error;
    EXPECT_FALSE(XmlDocument::parse(text, &error));
    EXPECT_NE(error.find("declares entities"), std::string::npos) << error;
}

TEST(XmlTree, AMillionLevelsFreeWithoutExhaustingTheStack)
{
    // The reader never builds a tree this deep; the tree's release does not rely on that.
    auto root = std::make_shared<platform::XmlNode>();
    root->name = "a";
    platform::XmlNode* last = root.get();
    std::shared_ptr<const platform::XmlNode> kept; // a handle deep inside outlives the root
    for (int level = 1; level < 1000000; ++level) {
        auto child = std::make_shared<platform::XmlNode>();
        child->name = "a";
        last->content.push_back({ child, nullptr });
        last = child.get();
        if (level == 500000)
            kept = child;
    }
    platform::XmlElement element(std::move(root));
    EXPECT_EQ(element.children().size(), 1u);
    element = platform::XmlElement(std::make_shared<platform::XmlNode>());
    EXPECT_EQ(platform::XmlElement(kept).children().size(), 1u);
    kept.reset();
}
