/*
 * Pins down how JsonValue turns JSON text into values and back. Two tables feed parameterised
 * tests, one for the text a number gives and one for texts that must be refused; the plain tests
 * then cover field lookup, nested values, duplicate names, nesting depth and writing. parse yields
 * a result that is empty on failure, so the longer tests assert it before looking inside.
 */
#include <gtest/gtest.h>

#include "platform/JsonValue.h"

using platform::JsonValue;

namespace {

struct NumberCase {
    const char* name;
    const char* json;
    const char* text;
};

const NumberCase kNumbers[] = {
    { "Whole", "7", "7" },
    { "WholeWithFraction", "7.0", "7" },
    { "WholeWithExponent", "7e0", "7" },
    { "OneTenth", "0.1", "0.1" },
    { "Negative", "-12.5", "-12.5" },
    { "NegativeZero", "-0", "0" },
    { "LargeWhole", "1e21", "1000000000000000000000" },
    { "SmallFraction", "1.5e-7", "0.00000015" },
    { "BigId", "20171012093000", "20171012093000" },
    { "ThirdNotRounded", "0.3333333333333333", "0.3333333333333333" },
};

class JsonNumberText : public ::testing::TestWithParam<NumberCase> { };

struct FailCase {
    const char* name;
    const char* json;
};

// The C++ escapes come off first: BadEscape reaches the parser as a quoted backslash and q, and
// ControlInString carries a raw byte 1 inside its quotes.
const FailCase kFailures[] = {
    { "Empty", "" },
    { "OnlySpace", "  " },
    { "Unclosed", "[1, 2" },
    { "TrailingComma", "[1,]" },
    { "LeadingZero", "01" },
    { "BareWord", "nul" },
    { "SingleQuotes", "'a'" },
    { "TrailingText", "[1] x" },
    { "ControlInString", "\"a\x01\"" },
    { "BadEscape", "\"\\q\"" },
    { "KeyWithoutQuotes", "{a:1}" },
    { "HtmlPage", "<html></html>" },
};

class JsonFails : public ::testing::TestWithParam<FailCase> { };

} // namespace

TEST_P(JsonNumberText, ShortestDecimalForm)
{
    auto value = JsonValue::parse(GetParam().json);
    ASSERT_TRUE(value);
    ASSERT_TRUE(value->isNumber());
    EXPECT_EQ(value->text(), GetParam().text);
}

// Googletest accepts letters, digits and underscores in these names and needs them to be unique,
// so a new row must have a name of that form.
INSTANTIATE_TEST_SUITE_P(Cases, JsonNumberText, ::testing::ValuesIn(kNumbers),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(JsonFails, DoesNotParse)
{
    std::string error;
    EXPECT_FALSE(JsonValue::parse(GetParam().json, &error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFails, ::testing::ValuesIn(kFailures), [](const auto& info) { return std::string(info.param.name); });

TEST(JsonValueTest, RecordsGiveFieldTextsAsTheProgrammeReadsThem)
{
    auto feed = JsonValue::parse(R"( [
        {"session_date": "12-10-2017", "TID": 7, "parent_cat_id": "7", "panel_members": null,
         "topic_description": "<p>caf\u00e9 \ud83d\ude00</p>", "flag": true, "nested": [1, {"a": []}]},
        {}
    ] )");
    ASSERT_TRUE(feed);
    ASSERT_TRUE(feed->isArray());
    ASSERT_EQ(feed->size(), 2u);
    const JsonValue record = feed->items()[0];
    EXPECT_EQ(record.fieldText("TID"), "7");
    // A number and a string holding the same digits give equal text, so ids can be matched
    // whichever way the feed writes them.
    EXPECT_EQ(record.fieldText("TID"), record.fieldText("parent_cat_id"));
    // A null, a missing field and a boolean all come back as no text.
    EXPECT_EQ(record.fieldText("panel_members"), std::nullopt);
    EXPECT_EQ(record.fieldText("faculties"), std::nullopt);
    EXPECT_EQ(record.fieldText("flag"), std::nullopt);
    // The surrogate pair d83d de00 must join into one character: 0x10000 + 0x3d * 0x400 + 0x200 =
    // 0x1F600, which takes four bytes in UTF-8.
    EXPECT_EQ(record.fieldText("topic_description"), "<p>caf\xC3\xA9 \xF0\x9F\x98\x80</p>");
    EXPECT_EQ(record.members().front().first, "session_date"); // members keep the text's order
    EXPECT_EQ(feed->items()[1].size(), 0u);
}

TEST(JsonValueTest, ScalarsAtTopLevelParse)
{
    EXPECT_TRUE(JsonValue::parse("null")->isNull());
    EXPECT_EQ(JsonValue::parse(" \"x\" ")->text(), "x");
    EXPECT_TRUE(JsonValue::parse("false").has_value());
}

TEST(JsonValueTest, JsonTextReadsBackAsTheSameValue)
{
    // There are no spaces between tokens, because toJson writes none and the comparison is byte
    // for byte.
    const char* text = R"({"push":{"userName":"MorvilLanvale201709:41:07","n":0.1,"list":[null,true,"a\"b\n"]}})";
    auto value = JsonValue::parse(text);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toJson(), text);
}

TEST(JsonValueTest, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    // The brackets are never closed either, so a refusal is due in any case; what counts is that
    // parse returns at all at this depth.
    EXPECT_FALSE(JsonValue::parse(std::string(100000, '[')));
}

TEST(JsonValueTest, ValuesInsideADocumentAndBuiltFromOthers)
{
    auto doc = JsonValue::parse(R"({"a":{"b":[1,{"c":"d"},[]],"s":"x"},"e":2,"a":"second"})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->size(), 3u);
    const auto b = doc->member("a")->member("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->size(), 3u);
    EXPECT_EQ(b->items()[1].fieldText("c"), "d");
    EXPECT_EQ(b->items()[2].toJson(), "[]");
    EXPECT_EQ(doc->member("e")->text(), "2");
    EXPECT_TRUE(doc->member("a")->isObject()); // the first member of a name
    std::vector<std::string> seen;
    b->forEachItem([&](const JsonValue& item) { seen.push_back(item.toJson()); });
    EXPECT_EQ(seen, (std::vector<std::string> { "1", R"({"c":"d"})", "[]" }));

    // Built values copy what they are made of, from any document.
    const JsonValue built = JsonValue::object({ { "inner", *doc->member("a") },
        { "list",
            JsonValue::array(
                { JsonValue::number(0.5), JsonValue::string("q\""), JsonValue::boolean(true), JsonValue() }) } });
    EXPECT_EQ(built.toJson(), R"({"inner":{"b":[1,{"c":"d"},[]],"s":"x"},"list":[0.5,"q\"",true,null]})");
    EXPECT_EQ(JsonValue::parse(built.toJson())->toJson(), built.toJson());
    EXPECT_EQ(built.member("inner")->member("s")->text(), "x");
}
