/*
 * Runs the conference server locally and checks what it answers over HTTP: the JSON session feed,
 * the XML notices and personal agenda, the site pages and the request log. The fixture starts a
 * server before each test; fetch turns the asynchronous HTTP calls into a blocking one, and
 * agendaIds and change build on it to read and edit one device's agenda. Refused requests bypass
 * fetch, which counts an error as a test failure.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

#include "platform/Http.h"
#include "platform/JsonValue.h"
#include "platform/XmlDocument.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

using platform::Http;
using platform::JsonValue;
using platform::XmlDocument;

namespace {

const std::string kImei = "356938035643809";

// GoogleTest builds a new fixture for each test, so each one has its own server object. A failed
// start ends the test before its body runs.
class ConferenceServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }

    // The body of a GET, or of a POST when fields are given; fails the test on an I/O error.
    std::string fetch(const std::string& path, const std::vector<Http::Field>* fields = nullptr)
    {
        std::optional<std::string> body;
        std::string error;
        auto done = [&](const std::string& b) { body = b; };
        // An empty message is replaced, because the wait below recognises a failure only by a
        // non-empty error.
        auto failed = [&](const std::string& e) { error = e.empty() ? "error" : e; };
        if (fields)
            Http::post(server.baseUrl() + path, *fields, done, failed);
        else
            Http::get(server.baseUrl() + path, done, failed);
        // The callbacks write to the local variables above, so nothing may be read before one of
        // them has run.
        EXPECT_TRUE(waitUntil([&] { return body || !error.empty(); }));
        EXPECT_EQ(error, "") << path;
        return body.value_or("");
    }

    // Returns the ids in document order, across all days and topics; the order matters to the
    // callers that compare lists. The imei goes into the address unescaped, so it must consist of
    // plain characters such as digits.
    std::vector<std::string> agendaIds(const std::string& imei)
    {
        auto doc = XmlDocument::parse(fetch("myprogram.aspx?imei=" + imei));
        EXPECT_TRUE(doc);
        std::vector<std::string> ids;
        if (doc)
            for (const auto& calender : doc->rootChildren("calender"))
                for (const auto& topic : calender.children("topic"))
                    for (const auto& item : topic.children("subtopic"))
                        ids.push_back(item.attributeText("CID"));
        return ids;
    }

    // Returns the reply's text, where the caller finds the outcome as a status attribute: an
    // unknown item is reported there and not as an HTTP error.
    std::string change(const std::string& action, const std::string& cid, const std::string& imei)
    {
        const std::vector<Http::Field> form = { { "action", action }, { "cid", cid }, { "imei", imei } };
        return fetch("myprogram.aspx", &form);
    }

    LocalServer server;
};

} // namespace

TEST_F(ConferenceServerTest, FeedIsATreeOfDaysHallsSessionsAndTalks)
{
    auto feed = JsonValue::parse(fetch("web/morvil2017/api/request.php?type=cme-live"));
    ASSERT_TRUE(feed && feed->isArray());

    std::vector<std::string> days;
    // The feed is a flat list, so the tree is rebuilt from parent ids. These maps are filled in
    // feed order, and a record can only refer to what came before it.
    std::map<std::pair<std::string, std::string>, std::string> hallPid; // (day, hall) -> pid
    std::map<std::string, std::pair<std::string, std::string>> sessions; // TID -> (day, hall)
    std::map<std::string, int> talksPerSession;
    std::set<std::string> halls;
    for (const JsonValue& r : feed->items()) {
        const std::string day = r.fieldText("session_date").value_or("");
        const std::string hall = r.fieldText("hall_name").value_or("");
        const std::string parent = r.fieldText("parent_cat_id").value_or("");
        const std::string tid = r.fieldText("TID").value_or("");
        ASSERT_FALSE(day.empty() || hall.empty() || parent.empty() || tid.empty());
        if (std::find(days.begin(), days.end(), day) == days.end())
            days.push_back(day);
        halls.insert(hall);
        // emplace keeps the first parent seen for a day and hall, so the first record there is
        // taken as a session. If it has parent 10 and TID 11, a later record with parent 10 is
        // another session, and one with parent 11 is a talk in the first.
        auto [it, firstOfHall] = hallPid.emplace(std::make_pair(day, hall), parent);
        if (parent == it->second) {
            sessions[tid] = { day, hall }; // a session: its parent is the hall's pid
            continue;
        }
        // A talk: it follows its session, on the same day and in the same hall.
        ASSERT_TRUE(sessions.count(parent)) << "talk " << tid << " before its session";
        EXPECT_EQ(sessions[parent], std::make_pair(day, hall));
        ++talksPerSession[parent];
    }
    EXPECT_GE(days.size(), 3u);
    EXPECT_GE(halls.size(), 4u);
    EXPECT_GE(sessions.size(), 12u);
    // Looking up a session without talks creates a count of 0, which then fails the check.
    for (const auto& [tid, where] : sessions)
        EXPECT_GE(talksPerSession[tid], 1) << "session " << tid << " has no talks";
    // Searches the raw body, so the feed has to carry paragraph markup unescaped.
    EXPECT_NE(fetch("web/morvil2017/api/request.php?type=cme-live").find("<p>"), std::string::npos);
}

TEST_F(ConferenceServerTest, NoticesCarryDatesInTheMonthDayYearForm)
{
    auto doc = XmlDocument::parse(fetch("Notification.aspx"));
    ASSERT_TRUE(doc);
    const auto notices = doc->rootChildren("notifications");
    ASSERT_GE(notices.size(), 3u);
    // The month has no leading zero and ends at 12: "9/14/2017 10:30:00 AM" matches, while
    // "09/14/2017 10:30:00 AM" and "13/1/2017 10:30:00 AM" do not.
    const std::regex form(R"((1[0-2]|[1-9])/([0-9]{1,2})/([0-9]{4}) [0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM))");
    for (const auto& notice : notices) {
        EXPECT_FALSE(notice.attributeText("body").empty());
        EXPECT_TRUE(std::regex_match(notice.attributeText("Pdate"), form)) << notice.attributeText("Pdate");
    }
}

TEST_F(ConferenceServerTest, PersonalProgrammeChangesPerDeviceInMemory)
{
    const std::vector<std::string> initial = agendaIds(kImei);
    ASSERT_GE(initial.size(), 4u);
    const std::string other = "490154203237518";

    // Takes the second item rather than the last, so that adding it back later can show whether it
    // returns to its place or goes to the end.
    EXPECT_NE(change("remove", initial[1], kImei).find("status=\"ok\""), std::string::npos);
    std::vector<std::string> expected = initial;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(agendaIds(kImei), expected);
    EXPECT_EQ(agendaIds(other), initial); // another device keeps its own list

    change("remove", initial[1], kImei); // a repeated removal changes nothing
    EXPECT_EQ(agendaIds(kImei), expected);
    change("add", initial[1], kImei); // adding back restores the document order
    EXPECT_EQ(agendaIds(kImei), initial);
    EXPECT_NE(change("remove", "no-such-item", kImei).find("status=\"error\""), std::string::npos);
    EXPECT_EQ(agendaIds(kImei), initial);

    // Once the last item is gone the day elements must go too, instead of remaining as empty
    // shells.
    for (const auto& id : initial)
        change("remove", id, kImei);
    auto empty = XmlDocument::parse(fetch("myprogram.aspx?imei=" + kImei));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->rootChildren("calender").empty());
}

TEST_F(ConferenceServerTest, AgendaItemsCarryEveryAttribute)
{
    auto doc = XmlDocument::parse(fetch("myprogram.aspx?imei=" + kImei));
    ASSERT_TRUE(doc);
    const auto calenders = doc->rootChildren("calender");
    ASSERT_FALSE(calenders.empty());
    EXPECT_GE(calenders[0].children("topic").size(), 2u);
    const auto item = calenders[0].children("topic")[0].children("subtopic").at(0);
    for (const char* name : { "StartTime", "EndTime", "SubTitle", "Hall", "Details", "CID", "Date", "Alert" })
        EXPECT_FALSE(item.attributeText(name).empty()) << name;
    // Agenda dates have two digits for both day and month, unlike the notices, whose month has no
    // leading zero.
    EXPECT_TRUE(std::regex_match(item.attributeText("Date"), std::regex(R"([0-9]{2}/[0-9]{2}/[0-9]{4})")));
}

TEST_F(ConferenceServerTest, SitePagesAndOnlyThem)
{
    EXPECT_NE(fetch("map/Morvil_Contact.html").find("<html"), std::string::npos);
    EXPECT_NE(fetch("").find("<html"), std::string::npos);

    struct Refused {
        const char* path;
        const char* logged;
    };
    // The log keeps the path as it was sent, with %2F still encoded. An agenda request without an
    // imei is a 400, the others are 404.
    for (const Refused& r : { Refused { "map/..%2F..%2Fservices.json", "GET /map/..%2F..%2Fservices.json 404" },
             Refused { "services.json", "GET /services.json 404" },
             Refused { "web/morvil2017/api/request.php?type=other", "type=other 404" },
             Refused { "myprogram.aspx", "GET /myprogram.aspx 400" } }) {
        bool failed = false;
        // There is no success callback, so an answer that did come through would leave the flag
        // false until the wait gives up.
        Http::get(server.baseUrl() + r.path, nullptr, [&](const std::string&) { failed = true; });
        EXPECT_TRUE(waitUntil([&] { return failed; })) << r.path;
        EXPECT_TRUE(server.hasRequest(r.logged)) << r.path;
    }
}

TEST_F(ConferenceServerTest, OneLogLinePerRequest)
{
    // The log is compared from this point on, so entries made earlier do not matter.
    const std::size_t before = server.requestLog().size();
    fetch("Notification.aspx");
    fetch("myprogram.aspx?imei=" + kImei);
    change("remove", "none", kImei);
    fetch("map/Morvil_Contact.html");
    // Waits for at least four new lines, as a line may show up after its answer; the exact
    // comparison that follows catches any extra one.
    ASSERT_TRUE(waitUntil([&] { return server.requestLog().size() >= before + 4; }));
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), before + 4);
    EXPECT_EQ(log[before], "GET /Notification.aspx 200");
    EXPECT_EQ(log[before + 1], "GET /myprogram.aspx?imei=" + kImei + " 200");
    // A POST line also lists the form fields. The item does not exist, yet the HTTP status is
    // still 200.
    EXPECT_EQ(log[before + 2], "POST /myprogram.aspx 200 action=remove cid=none imei=" + kImei);
    EXPECT_EQ(log[before + 3], "GET /map/Morvil_Contact.html 200");
}

// Stands outside the fixture, whose SetUp insists that the server starts.
TEST(ConferenceServerStartTest, DataFolderWithoutTheDocumentsIsRefused)
{
    // Declared before the server, so the folder is removed only after the server object is
    // destroyed.
    QTemporaryDir empty;
    LocalServer server(empty.path().toStdString());
    EXPECT_FALSE(server.start());
    EXPECT_NE(server.error().find("myprogram.xml"), std::string::npos) << server.error();
}
