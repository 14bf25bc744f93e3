// Which elements of a personal-programme document are agenda items, and what each reads
// as, through the real XML reader.
#include <gtest/gtest.h>

#include "model/AgendaItem.h"

namespace {

using Strings = std::vector<std::string>;

// The name becomes the last part of the generated test's name, so it has to be unique within the
// suite and made of letters, digits and underscores.
struct WalkCase {
    const char* name;
    const char* xml;
    Strings cids; // the items found, by CID, in order
};

// Each case runs a whole document through the parser and the item search, so a change in either
// one can show up here.
class AgendaWalk : public testing::TestWithParam<WalkCase> { };

// An item is a subtopic directly in a topic, directly in a calender, directly in the root element,
// whatever the root is called.
TEST_P(AgendaWalk, FindsTheSubtopicsOfTopicsOfCalendersInDocumentOrder)
{
    auto document = platform::XmlDocument::parse(GetParam().xml);
    // Parsing has to succeed for the empty and the plain text bodies too: they count as documents
    // without items, not as errors.
    ASSERT_TRUE(document) << GetParam().xml;
    Strings cids;
    for (const auto& item : AgendaItem::itemsOf(*document))
        cids.push_back(item.cid);
    // The comparison covers order as well as content: CalendersInTurn must give b, a, c as
    // written, not sorted by CID.
    EXPECT_EQ(cids, GetParam().cids);
}

// Most cases put one good subtopic with CID 1 among wrongly placed or wrongly spelt ones, so a
// search that is too wide and one that finds nothing both fail.
INSTANTIATE_TEST_SUITE_P(Cases, AgendaWalk,
    testing::Values(WalkCase { "TwoTopicsOfTwoItems",
                        R"(<r><calender><topic><subtopic CID="1"/><subtopic CID="2"/></topic>
                <topic><subtopic CID="3"/><subtopic CID="4"/></topic></calender></r>)",
                        { "1", "2", "3", "4" } },
        WalkCase { "CalendersInTurn",
            R"(<MyProgram><calender><topic><subtopic CID="b"/></topic></calender>
                <calender><topic><subtopic CID="a"/></topic><topic><subtopic CID="c"/></topic></calender></MyProgram>)",
            { "b", "a", "c" } },
        WalkCase { "SubtopicUnderCalenderOrRootIsNoItem",
            R"(<r><subtopic CID="root"/><calender><subtopic CID="cal"/><topic><subtopic CID="1"/></topic></calender></r>)",
            { "1" } },
        WalkCase { "DeeperOrShallowerIsNoItem",
            R"(<r><topic><subtopic CID="noCalender"/></topic>
                <calender><group><topic><subtopic CID="inGroup"/></topic></group>
                <topic><subtopic CID="1"><subtopic CID="nested"/></subtopic></topic></calender>
                <x><calender><topic><subtopic CID="deepCalender"/></topic></calender></x></r>)",
            { "1" } },
        WalkCase { "NamesAreExact",
            R"(<r><Calender><topic><subtopic CID="a"/></topic></Calender>
                <calender><Topic><subtopic CID="b"/></Topic><topic><SubTopic CID="c"/><subtopic CID="1"/></topic></calender></r>)",
            { "1" } },
        WalkCase { "TextAndOtherElementsBetween",
            R"(<r>text<calender date="x"><note/><topic name="t">words<subtopic CID="1">inner</subtopic><!-- c --><subtopic CID="2"/></topic></calender></r>)",
            { "1", "2" } },
        WalkCase { "RootWithoutCalenders", R"(<result status="ok"/>)", {} }, WalkCase { "EmptyBody", "", {} },
        WalkCase { "PlainText", "no items today", {} }),
    [](const auto& info) { return std::string(info.param.name); });

struct FieldsCase {
    const char* name;
    const char* subtopic;
    // The test builds its actual values in this same order, so the two lists have to change
    // together.
    Strings fields; // StartTime, EndTime, SubTitle, Hall, Details, CID, Date, Alert
    const char* time;
};

class AgendaFields : public testing::TestWithParam<FieldsCase> { };

TEST_P(AgendaFields, AttributesReadAsTextAndTheTimeRange)
{
    // The subtopic is wrapped in the shortest path that makes it an item, so the cases need to
    // give just the element itself.
    const std::string xml = std::string("<r><calender><topic>") + GetParam().subtopic + "</topic></calender></r>";
    auto document = platform::XmlDocument::parse(xml);
    ASSERT_TRUE(document) << xml;
    const auto items = AgendaItem::itemsOf(*document);
    // A fatal check, because the next line reads the first element.
    ASSERT_EQ(items.size(), 1u);
    const AgendaItem& item = items[0];
    EXPECT_EQ((Strings { item.startTime, item.endTime, item.subTitle, item.hall, item.details, item.cid, item.date,
                  item.alert }),
        GetParam().fields);
    // The separator stays when a time is missing and nothing is trimmed: a start of " 9:00 " with
    // no end gives " 9:00  - ", with two blanks before the dash.
    EXPECT_EQ(item.time(), GetParam().time);
}

// A missing attribute reads as empty text, and a name in another case counts as missing: cid and
// Cid leave the CID field empty.
INSTANTIATE_TEST_SUITE_P(Cases, AgendaFields,
    testing::Values(
        FieldsCase { "Every",
            R"(<subtopic StartTime="09:00" EndTime="09:22" SubTitle="Heart" Hall="Hall A" Details="&lt;b&gt;x&lt;/b&gt; &amp; y" CID="1002" Date="12/10/2017" Alert="Soon"/>)",
            { "09:00", "09:22", "Heart", "Hall A", "<b>x</b> & y", "1002", "12/10/2017", "Soon" }, "09:00 - 09:22" },
        FieldsCase { "NoEndTime", R"(<subtopic StartTime="14:30" CID="7"/>)", { "14:30", "", "", "", "", "7", "", "" },
            "14:30 - " },
        FieldsCase { "NoAttributes", "<subtopic/>", { "", "", "", "", "", "", "", "" }, " - " },
        FieldsCase { "NamesAreCaseSensitive", R"(<subtopic starttime="09:00" cid="1" Cid="2"/>)",
            { "", "", "", "", "", "", "", "" }, " - " },
        FieldsCase { "WhiteSpaceKept", R"(<subtopic StartTime=" 9:00 " SubTitle="  Two  spaces "/>)",
            { " 9:00 ", "", "  Two  spaces ", "", "", "", "", "" }, " 9:00  - " }),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    const char* details; // the Details attribute, as the XML reader gives it
    const char* text; // what the row shows
};

class AgendaDetailsText : public testing::TestWithParam<TextCase> { };

// The text is set on the item directly, past the XML reader, so the cases can write markup without
// escaping it for an attribute.
TEST_P(AgendaDetailsText, MarkupOutEntitiesReadParagraphsAndBreaksAsLines)
{
    auto document = platform::XmlDocument::parse("<r><calender><topic><subtopic/></topic></calender></r>");
    ASSERT_TRUE(document);
    // The item is a copy taken out of a temporary list, so changing its details touches nothing
    // else.
    AgendaItem item = AgendaItem::itemsOf(*document).at(0);
    item.details = GetParam().details;
    EXPECT_EQ(item.detailsText(), GetParam().text);
}

// In the paragraph case the closing and opening tags between the two paragraphs give one line
// break, while the outer ones give none. In the numeric case &lt;x&gt; must end as the visible
// text <x>: brackets that come from entities are not taken for a tag. A bare & or < that starts
// neither an entity nor a tag stays as it is.
INSTANTIATE_TEST_SUITE_P(Cases, AgendaDetailsText,
    testing::Values(TextCase { "Plain", "Plain words", "Plain words" },
        TextCase { "ParagraphsBoldFontEntity",
            "<p><b>Heart failure</b></p><p>Dr. <font color='#3b5999' size='40'>Rahman</font> &amp; team</p>",
            "Heart failure\nDr. Rahman & team" },
        TextCase { "Breaks", "One<br>Two<br/>Three", "One\nTwo\nThree" },
        TextCase { "NumericEntitiesAndUnknownTags", "<span>&#8211; &lt;x&gt; &#x41;</span>", "\u2013 <x> A" },
        TextCase { "BareAmpersandAndLessThanStay", "a & b < c", "a & b < c" },
        TextCase { "LeadingAndTrailingParagraphsAddNoEmptyLines", "<p>Only</p>", "Only" },
        TextCase { "Empty", "", "" }),
    [](const auto& info) { return std::string(info.param.name); });

// The log form holds the subtopic elements in list order without the calender around them, and an
// empty list gives an empty string.
TEST(AgendaItemXml, TheLogFormHoldsEachItemsElement)
{
    auto document = platform::XmlDocument::parse(
        R"(<r><calender><topic><subtopic CID="1" Alert="a"/><subtopic CID="2"/></topic></calender></r>)");
    ASSERT_TRUE(document);
    const std::string xml = AgendaItem::toXmlString(AgendaItem::itemsOf(*document));
    EXPECT_NE(xml.find("CID=\"1\""), std::string::npos) << xml;
    EXPECT_LT(xml.find("CID=\"1\""), xml.find("CID=\"2\"")) << xml;
    EXPECT_EQ(xml.find("calender"), std::string::npos) << xml;
    EXPECT_EQ(AgendaItem::toXmlString({}), "");
}

} // namespace
