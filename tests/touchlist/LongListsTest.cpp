// Lists of documents a server fills (notices) or a shipped file that was replaced (hotels)
// make rows for their first 200 elements only, and a last row that says how many more there
// are, so that a feed of thousands costs what 200 rows cost.
#include <gtest/gtest.h>

#include "platform/XmlDocument.h"
#include "tests/programme/ProgrammeScreenFixture.h"

namespace {

struct LongList {
    const char* name;
    ScreenId screen;
    const char* row;
    const char* element;
    const char* countedField;
    const char* lastText;
};

class LongLists : public ProgrammeScreens, public testing::WithParamInterface<LongList> { };

std::string document(const char* element, int count)
{
    std::string xml = "<root>";
    for (int i = 0; i < count; ++i)
        xml += std::string("<") + element + " body=\"Notice " + std::to_string(i) + "\" name=\"Hotel "
            + std::to_string(i) + "\" Pdate=\"10/14/2017 5:30:00 PM\"/>";
    return xml + "</root>";
}

TEST_P(LongLists, TwoHundredRowsAndOneThatCountsTheRest)
{
    const LongList& c = GetParam();
    ASSERT_TRUE(app.startServerWith({ { "Notification.xml", document("notifications", 250) } }));
    app.startApp();
    ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    Globals::HOTEL_XMLLIST = platform::XmlDocument::parse(document("option", 250))->rootChildren("option");
    show(c.screen);
    std::vector<std::shared_ptr<ListRow>> shown;
    for (const auto& row : rows())
        if (row->symbol() == c.row)
            shown.push_back(row);
    ASSERT_EQ(shown.size(), 201u) << c.name;
    auto field = std::dynamic_pointer_cast<rt::TextField>(shown[199]->findByName(c.countedField));
    ASSERT_TRUE(field);
    EXPECT_NE(field->text().find("199"), std::string::npos) << "the 200th element has the 200th row";
    auto last = std::dynamic_pointer_cast<rt::TextField>(shown[200]->findByName(c.countedField));
    EXPECT_EQ(last->text(), c.lastText);
}

INSTANTIATE_TEST_SUITE_P(Lists, LongLists,
    testing::Values(LongList { "Notices", Screens::NOTICES, "Notification_Comp", "notifications", "title_txt",
                        "50 more notices are not shown" },
        LongList {
            "Hotels", Screens::ACCOMMODATION, "Hotel_Comp", "option", "name_txt", "50 more hotels are not shown" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
