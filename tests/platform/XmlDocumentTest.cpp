/*
 * Checks XmlDocument::parse() from three sides: which texts it accepts, what the element queries
 * return afterwards, and what a parse limited to named records keeps. A table of texts covers the
 * verdicts and the number of children of the root, while the plain tests parse a literal text and
 * walk from the document down to its elements. An accepted text may still have no root, so the
 * checks keep failed, rootless and rooted results apart. The tests share no state, as each one
 * parses its own text.
 */
#include <gtest/gtest.h>

#include "platform/XmlDocument.h"

using platform::XmlDocument;
using platform::XmlElement;

namespace {

// rootElements is read only when parses is true; the failing rows carry 0 there as a filler.
struct ParseCase {
    const char* name;
    const char* text;
    bool parses;
    int rootElements; // child elements of the root; -1: no root at all
};

// Text without any markup parses to a document with no root, yet text after a declaration fails. A
// bare ampersand is accepted, but an undefined entity such as &nbsp; fails, and so does a document
// type that declares an entity, whether or not it is referenced.
const ParseCase kParseCases[] = {
    { "WellFormed", "<hotels><option/><option/></hotels>", true, 2 },
    { "Declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a><b/></a>\n", true, 1 },
    { "EmptyText", "", true, -1 },
    { "PlainText", "Service temporarily unavailable", true, -1 },
    { "DeclarationOnly", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", true, -1 },
    { "CommentOnly", "<!-- no notices today -->\n", true, -1 },
    { "DeclarationAndComments", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a -->\n<!-- b -->  ", true, -1 },
    { "UnclosedComment", "<?xml version=\"1.0\"?><!-- cut", false, 0 },
    { "CutStartTag", "<?xml version=\"1.0\"?>\n<NewDataSet", false, 0 },
    { "StrayTextAfterDeclaration", "<?xml version=\"1.0\"?> text", false, 0 },
    { "TwoRoots", "<a/><b/>", false, 0 },
    { "TextAfterRoot", "<a/>trailing", false, 0 },
    { "Unclosed", "<a><b></a>", false, 0 },
    { "Truncated", "<a><b/>", false, 0 },
    { "MarkupOfAnHtmlPage", "<html><body><br></body></html>", false, 0 },
    { "UndefinedEntity", "<a>&nbsp;</a>", false, 0 },
    { "BareAmpersandInAttribute", "<h><option website=\"https://x.example/?a=1&b=2\"/></h>", true, 1 },
    { "DocumentTypeWithoutEntities", "<!DOCTYPE a><a><b/></a>", true, 1 },
    { "InternalEntity", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false, 0 },
    { "InternalEntityNotReferenced", "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>", false, 0 },
    { "ParameterEntity", "<!DOCTYPE a [<!ENTITY % p \"x\">]><a/>", false, 0 },
    { "CharacterReferences", "<a t=\"&#65;&#x42;\">&amp; &lt; & bare</a>", true, 0 },
};

class XmlParse : public ::testing::TestWithParam<ParseCase> { };

} // namespace

TEST_P(XmlParse, ParsesOrFails)
{
    const ParseCase& c = GetParam();
    std::string error;
    auto doc = XmlDocument::parse(c.text, &error);
    ASSERT_EQ(doc.has_value(), c.parses) << error;
    // A text that was expected to fail is done here; below this line doc holds a value and may be
    // dereferenced.
    if (!doc)
        return;
    if (c.rootElements < 0) {
        EXPECT_FALSE(doc->root().has_value());
        EXPECT_TRUE(doc->rootChildren("option").empty());
    } else {
        ASSERT_TRUE(doc->root().has_value());
        // Only elements count as children: the root of CharacterReferences holds nothing but text
        // and is expected to have 0.
        EXPECT_EQ(doc->root()->children().size(), static_cast<std::size_t>(c.rootElements));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlParse, ::testing::ValuesIn(kParseCases), [](const auto& info) { return std::string(info.param.name); });

TEST(XmlDocumentTest, QueriesElementsAttributesAndText)
{
    auto doc = XmlDocument::parse(R"(<root>
  <calender date="12/10/2017">
    <topic><subtopic CID="1" SubTitle="A &amp; B"/><subtopic CID="2"/></topic>
    <subtopic CID="stray"/>
    <topic><subtopic CID="3"/></topic>
  </calender>
  <option name="Harbour Hotel" website="https://harbour.example/?a=1&b=2">
		<![CDATA[<iframe src="https://maps.example/embed?x=1&y=2" width="600"></iframe>]]>
	</option>
</root>)");
    ASSERT_TRUE(doc);
    std::vector<std::string> cids;
    // Each step goes down one level by name, so the subtopic directly under calender ("stray") is
    // never met. The first topic gives 1 and 2, the second gives 3.
    for (const auto& calender : doc->rootChildren("calender"))
        for (const auto& topic : calender.children("topic"))
            for (const auto& item : topic.children("subtopic"))
                cids.push_back(item.attributeText("CID"));
    EXPECT_EQ(cids, (std::vector<std::string> { "1", "2", "3" }));

    const XmlElement first = doc->rootChildren("calender")[0].children("topic")[0].children()[0];
    EXPECT_EQ(first.name(), "subtopic");
    EXPECT_EQ(first.attribute("SubTitle"), "A & B");
    // A missing attribute is nullopt from attribute() but an empty string from attributeText(), so
    // a caller who must notice that it is missing needs attribute().
    EXPECT_EQ(first.attribute("EndTime"), std::nullopt);
    EXPECT_EQ(first.attributeText("EndTime"), "");

    const XmlElement hotel = doc->rootChildren("option").at(0);
    EXPECT_EQ(hotel.attributeText("website"), "https://harbour.example/?a=1&b=2");
    // The white space around the CDATA section is not part of the text.
    EXPECT_EQ(hotel.text(), R"(<iframe src="https://maps.example/embed?x=1&y=2" width="600"></iframe>)");
}

TEST(XmlDocumentTest, XmlTextFormOfAnElementList)
{
    auto doc = XmlDocument::parse(
        R"(<NewDataSet><notifications body="Lunch &lt;12:30&gt; &amp; &quot;coffee&quot;" Pdate="10/12/2017 11:45:00 AM" />
           <notifications body="B"><note>text</note></notifications></NewDataSet>)");
    ASSERT_TRUE(doc);
    // The elements are joined by a newline with none after the last. One without content closes
    // itself, a child is indented by two spaces, and the attributes keep their order and are
    // escaped again.
    EXPECT_EQ(XmlElement::toXmlString(doc->rootChildren("notifications")),
        "<notifications body=\"Lunch &lt;12:30&gt; &amp; &quot;coffee&quot;\" Pdate=\"10/12/2017 11:45:00 AM\"/>\n"
        "<notifications body=\"B\">\n"
        "  <note>text</note>\n"
        "</notifications>");
    EXPECT_EQ(XmlElement::toXmlString({}), "");
    // The text form reads back as the same element.
    auto again = XmlDocument::parse(doc->rootChildren("notifications")[0].toXmlString());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->root()->attributeText("body"), "Lunch <12:30> & \"coffee\"");
}

// A reader of records keeps the elements on its path and, of the records, their attributes and
// text; everything else is dropped as it is read, and what parses is what the whole tree parses.
TEST(XmlDocumentTest, RecordsOnlyAreKept)
{
    const std::string text = R"(<?xml version="1.0"?>
<root note="r">
  <a/><b><notifications body="nested"/></b>
  <notifications body="one" Pdate="7/4/20 9:30 AM">first<note>dropped</note> part<![CDATA[ <cdata> ]]></notifications>
  <calender date="d">
    <topic><subtopic CID="1"><x/></subtopic><other/><subtopic CID="2"/></topic>
    <subtopic CID="stray"/>
  </calender>
  <notifications body="two"/>
</root>)";
    // The names give the path below the root, one per level. The notifications element inside b
    // has a matching name but stands a level too deep, so only "one" and "two" remain.
    auto notices = XmlDocument::parse(text, { "notifications" });
    ASSERT_TRUE(notices);
    ASSERT_EQ(notices->root()->children().size(), 2u);
    const XmlElement first = notices->rootChildren("notifications")[0];
    EXPECT_EQ(first.attributes(),
        (std::vector<std::pair<std::string, std::string>> { { "body", "one" }, { "Pdate", "7/4/20 9:30 AM" } }));
    EXPECT_TRUE(first.children().empty());
    // Traced: "first", then " part" after the dropped note, then the CDATA content with its own
    // spaces, which are kept here.
    EXPECT_EQ(first.text(), "first part <cdata> ");
    EXPECT_EQ(notices->root()->attributeText("note"), "r");

    auto programme = XmlDocument::parse(text, { "calender", "topic", "subtopic" });
    ASSERT_TRUE(programme);
    ASSERT_EQ(programme->root()->children().size(), 1u);
    const auto calender = programme->rootChildren("calender")[0];
    // Only the topic is left: the stray subtopic stands where the path expects a topic.
    ASSERT_EQ(calender.children().size(), 1u);
    const auto items = calender.children("topic")[0].children();
    // The element named other is dropped from between the two subtopics, and x from inside the
    // first, so two bare records remain in reading order.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].attributeText("CID"), "1");
    EXPECT_TRUE(items[0].children().empty());
    EXPECT_EQ(items[1].attributeText("CID"), "2");

    // The same verdict as the whole tree, on broken markup inside a dropped element too.
    for (const char* broken : { "<r><a><b></a></r>", "<r><notifications><x></notifications></r>", "<r/><r/>" }) {
        // The three texts break inside a dropped element, inside a record and after the root.
        EXPECT_FALSE(XmlDocument::parse(broken)) << broken;
        EXPECT_FALSE(XmlDocument::parse(broken, { "notifications" })) << broken;
    }
}
