// The drill-down's data rules, fed through the real JSON reader so that field texts are
// those the screens get from a reply.
#include <QFile>
#include <gtest/gtest.h>

#include "model/ProgrammeModel.h"

namespace {

using Strings = std::vector<std::string>;

// Parses a reply that the test expects to be good. If it does not parse, the failure is recorded
// with the text and an empty list comes back, so the test goes on without reading an empty
// optional.
std::vector<ProgrammeRecord> feed(const std::string& json)
{
    auto records = ProgrammeModel::parseFeed(json);
    EXPECT_TRUE(records.has_value()) << json;
    return records.value_or(std::vector<ProgrammeRecord> {});
}

struct DaysCase {
    const char* name;
    const char* json;
    Strings days;
};

class DateArr : public testing::TestWithParam<DaysCase> { };

// The whole list is compared, so both the set of days and their order are checked.
TEST_P(DateArr, DistinctTextsInFeedOrder)
{
    EXPECT_EQ(ProgrammeModel::dateArr(feed(GetParam().json)), GetParam().days);
}

// Days are told apart by their exact text, without trimming, case folding or number rules: "07"
// and "7" are two days. The number 7 and the string "7" give one text and so one day. Null, a
// missing field, true and an array give no text and no day, whereas an empty string is a text and
// counts.
INSTANTIATE_TEST_SUITE_P(Cases, DateArr,
    testing::Values(DaysCase { "RepeatsKeepFirstPlace",
                        R"([{"session_date":"A"},{"session_date":"B"},{"session_date":"A"},{"session_date":"C"}])",
                        { "A", "B", "C" } },
        DaysCase { "NotSorted", R"([{"session_date":"14-10-2017"},{"session_date":"12-10-2017"}])",
            { "14-10-2017", "12-10-2017" } },
        DaysCase { "CaseSpacesAndZerosCount",
            R"([{"session_date":"Oct 12"},{"session_date":"oct 12"},{"session_date":"Oct  12"},
                {"session_date":"07"},{"session_date":"7"}])",
            { "Oct 12", "oct 12", "Oct  12", "07", "7" } },
        DaysCase { "NumberAndStringGiveOneText", R"([{"session_date":7},{"session_date":"7"},{"session_date":2.5}])",
            { "7", "2.5" } },
        DaysCase { "NoTextNoDay",
            R"([{"session_date":null},{},{"session_date":true},{"session_date":["A"]},{"session_date":"A"}])",
            { "A" } },
        DaysCase { "NonObjectsSkipped", R"([1,"A",null,[{"session_date":"B"}],{"session_date":"C"}])", { "C" } },
        DaysCase { "EmptyStringIsADay", R"([{"session_date":""},{"session_date":"A"}])", { "", "A" } }),
    [](const auto& info) { return std::string(info.param.name); });

// Gives depth arrays inside one another: nested(2) is "[[]]". The outermost array counts as one
// level.
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// records is compared only when parses is true; the rows that fail carry 0.
struct ReplyCase {
    const char* name;
    std::string text;
    bool parses;
    std::size_t records;
};

class ParseFeed : public testing::TestWithParam<ReplyCase> { };

TEST_P(ParseFeed, RecordsOfTheReply)
{
    auto records = ProgrammeModel::parseFeed(GetParam().text);
    // No value means that the text is not JSON; an empty list means that it is JSON without a
    // record. The two must not be mixed up, as the second replaces an earlier feed and the first
    // does not.
    ASSERT_EQ(records.has_value(), GetParam().parses);
    if (records) {
        EXPECT_EQ(records->size(), GetParam().records);
    }
}

// A single object, a number or null is valid JSON but not an array, so it parses and gives 0
// records. In MixedArray only the first element has a day with a text, which gives 1. The limit on
// nesting lies between the last two rows: 513 levels parse and 514 do not.
INSTANTIATE_TEST_SUITE_P(Cases, ParseFeed,
    testing::Values(ReplyCase { "Html", "<html>Service unavailable</html>", false, 0 },
        ReplyCase { "Truncated", R"([{"session_date":"A"},{"session_)", false, 0 }, ReplyCase { "Empty", "", false, 0 },
        ReplyCase { "EmptyArray", " [ ] ", true, 0 },
        ReplyCase { "Object", R"({"session_date":"A","hall_name":"X"})", true, 0 },
        ReplyCase { "Number", "42", true, 0 }, ReplyCase { "String", R"("A")", true, 0 },
        ReplyCase { "Null", "null", true, 0 }, ReplyCase { "True", "true", true, 0 },
        // Only objects with a day are records; the rest is dropped as it is read.
        ReplyCase {
            "MixedArray", R"([{"session_date":"A"},3,null,{},{"hall_name":"X"},{"session_date":null}])", true, 1 },
        ReplyCase { "DeepestNesting", nested(513), true, 0 }, ReplyCase { "TooDeep", nested(514), false, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A reply of megabytes that holds one record, then a small one: each gives its own records (the
// reader gives back what it took for the large one before the next).
TEST(ParseFeedAfterALargeReply, EachReplyItsOwnRecords)
{
    std::string large = "[";
    // 1 << 20 is 1048576 elements of two characters each, about two megabytes of text. Each brings
    // its own comma, so the record that follows closes the array correctly.
    for (int i = 0; i < 1 << 20; ++i)
        large += "0,";
    large += R"({"session_date":"A"},[],{}])";
    // Both calls get the same optional, so the second reply also has to replace the record that
    // the first one left.
    std::optional<std::vector<ProgrammeRecord>> records;
    ASSERT_TRUE(ProgrammeModel::readFeedInto(large, records));
    EXPECT_EQ(ProgrammeModel::dateArr(*records), Strings { "A" });
    ASSERT_TRUE(ProgrammeModel::readFeedInto(R"([{"session_date":"B"},{"session_date":"C"}])", records));
    EXPECT_EQ(ProgrammeModel::dateArr(*records), (Strings { "B", "C" }));
}

TEST(ProgrammeRecordText, FieldsAsTexts)
{
    // The record mixes strings, numbers, null and a nested object to show which text each kind
    // gives.
    auto records = feed(R"([{"session_date":"A","hall_name":"X","session_time_from":"09:00","session_time_to":930,
        "topic_name":"T","topic_description":"<b>x</b> &amp;","chair_persons":"","panel_members":null,
        "faculties":1e3,"parent_cat_id":7,"TID":0.1,"extra":{"TID":"9"}}])");
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    EXPECT_EQ(r.session_time_to(), "930");
    // Markup and entities come through as they stand: the reader undoes JSON escapes only.
    EXPECT_EQ(r.topic_description(), "<b>x</b> &amp;");
    EXPECT_EQ(r.chair_persons(), "");
    // Null gives no text at all, unlike the empty string of chair_persons just above; callers can
    // tell the two apart.
    EXPECT_EQ(r.panel_members(), std::nullopt);
    // The text is made from the number's value, not copied from its spelling: 1e3 becomes "1000".
    EXPECT_EQ(r.faculties(), "1000");
    EXPECT_EQ(r.parent_cat_id(), "7");
    // The TID inside the extra object comes later in the text but belongs to another object, so it
    // does not replace the record's own.
    EXPECT_EQ(r.TID(), "0.1");
}

// The expected form of a hall entry. Its pid is a plain string while the entry's is optional, so
// an entry without a pid equals no expected hall.
struct Hall {
    std::string hall;
    std::string pid;
    // The operator takes the entry on its right, so a comparison has to name the expected hall
    // first.
    bool operator==(const HallEntry& e) const { return e.hall == hall && e.pid == pid; }
};

struct HallsCase {
    const char* name;
    const char* json;
    const char* day;
    std::vector<Hall> halls;
};

class HallArr : public testing::TestWithParam<HallsCase> { };

TEST_P(HallArr, OneEntryPerHallOfTheDay)
{
    auto halls = ProgrammeModel::hallArr(feed(GetParam().json), std::string(GetParam().day));
    // A wrong count ends the test here, since the loop below indexes both lists with one counter.
    ASSERT_EQ(halls.size(), GetParam().halls.size());
    for (std::size_t i = 0; i < halls.size(); ++i)
        EXPECT_TRUE(GetParam().halls[i] == halls[i])
            << i << ": " << halls[i].hall << " / " << halls[i].pid.value_or("-");
}

// A hall is known by its exact name, and its first usable record supplies the parent id: X keeps
// "px1" although "px2" follows. A record is usable when both the name and the parent id have a
// text. In the last case two records of X are passed over for that reason, the third gives "px",
// and W, whose id is an object, gives no entry.
INSTANTIATE_TEST_SUITE_P(Cases, HallArr,
    testing::Values(HallsCase { "FirstRecordOfEachHallWins",
                        R"([{"session_date":"D","hall_name":"X","parent_cat_id":"px1"},
                {"session_date":"D","hall_name":"Y","parent_cat_id":"py"},
                {"session_date":"D","hall_name":"X","parent_cat_id":"px2"},
                {"session_date":"D","hall_name":"Z","parent_cat_id":"pz"}])",
                        "D", { { "X", "px1" }, { "Y", "py" }, { "Z", "pz" } } },
        HallsCase { "OtherDaysLeftOut",
            R"([{"session_date":"E","hall_name":"X","parent_cat_id":"e"},
                {"session_date":"D","hall_name":"Y","parent_cat_id":"py"},
                {"session_date":"d","hall_name":"Z","parent_cat_id":"pz"},
                {"session_date":"D","hall_name":"X","parent_cat_id":"d"}])",
            "D", { { "Y", "py" }, { "X", "d" } } },
        HallsCase { "NumberParentIdGivesItsDigits",
            R"([{"session_date":"D","hall_name":"X","parent_cat_id":7},{"session_date":"D","hall_name":7,"parent_cat_id":"07"}])",
            "D", { { "X", "7" }, { "7", "07" } } },
        HallsCase { "HallsDifferingInCaseAreTwo",
            R"([{"session_date":"D","hall_name":"Hall A","parent_cat_id":"1"},
                {"session_date":"D","hall_name":"hall A","parent_cat_id":"2"}])",
            "D", { { "Hall A", "1" }, { "hall A", "2" } } },
        HallsCase { "RecordsWithoutTextSkipped",
            R"([{"session_date":"D","hall_name":null,"parent_cat_id":"1"},
                {"session_date":"D","hall_name":"X"},
                {"session_date":"D","hall_name":"X","parent_cat_id":null},
                {"session_date":"D","hall_name":"X","parent_cat_id":"px"},
                {"session_date":"D","hall_name":"W","parent_cat_id":{"id":1}},
                "D", 5])",
            "D", { { "X", "px" } } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HallArrNoDay, DayWithoutTextMatchesNothing)
{
    auto records
        = feed(R"([{"hall_name":"X","parent_cat_id":"1"},{"session_date":null,"hall_name":"Y","parent_cat_id":"2"}])");
    // Both records lack a day, so the parse already leaves them out; neither an absent day nor an
    // empty one finds a hall.
    EXPECT_TRUE(ProgrammeModel::hallArr(records, std::nullopt).empty());
    EXPECT_TRUE(ProgrammeModel::hallArr(records, std::string()).empty());
}

// S1 and S2 are sessions of hall X on day D with parent P; T1 and T2 their talks. Around them:
// the same ids on another day, in another hall, and an id written with a leading zero.
const char* const kTree = R"([
  {"session_date":"D","hall_name":"X","parent_cat_id":"P","TID":1,"topic_name":"S1","session_time_from":"09:00","session_time_to":"10:00","chair_persons":"C1","faculties":"F1"},
  {"session_date":"D","hall_name":"X","parent_cat_id":"1","TID":11,"topic_name":"T1","topic_description":"<p>d1</p>","panel_members":"PM1","faculties":"TF1","chair_persons":"TC1","session_time_from":"09:00","session_time_to":"09:30"},
  {"session_date":"D","hall_name":"X","parent_cat_id":"P","TID":"2","topic_name":"S2","session_time_from":"10:00"},
  {"session_date":"D","hall_name":"X","parent_cat_id":2,"TID":21,"topic_name":"T2"},
  {"session_date":"E","hall_name":"X","parent_cat_id":"P","TID":3,"topic_name":"OtherDay"},
  {"session_date":"E","hall_name":"X","parent_cat_id":1,"TID":31,"topic_name":"OtherDayTalk"},
  {"session_date":"D","hall_name":"Y","parent_cat_id":"P","TID":4,"topic_name":"OtherHall"},
  {"session_date":"D","hall_name":"Y","parent_cat_id":"1","TID":41,"topic_name":"OtherHallTalk"},
  {"session_date":"D","hall_name":"X","parent_cat_id":"01","TID":12,"topic_name":"LeadingZero"},
  {"session_date":"D","hall_name":"X","parent_cat_id":"2","TID":22,"topic_name":"T2b"}
])";

// Reduces the sessions to their titles, so that a test compares one short list. A missing title
// becomes "?", which keeps its place in the list visible.
Strings topics(const std::vector<SessionEntry>& entries)
{
    Strings out;
    for (const auto& e : entries)
        out.push_back(e.maintopic.value_or("?"));
    return out;
}

// The same for talks, whose title is held in topic instead of maintopic.
Strings topics(const std::vector<DetailEntry>& entries)
{
    Strings out;
    for (const auto& e : entries)
        out.push_back(e.topic.value_or("?"));
    return out;
}

TEST(Tree, SessionsOfAHallAreTheRecordsWithTheHallsPid)
{
    auto records = feed(kTree);
    auto halls = ProgrammeModel::hallArr(records, std::string("D"));
    ASSERT_EQ(halls.size(), 2u);
    // The first record of hall X on day D is S1, and its parent id P becomes the hall's pid. That
    // id then selects the sessions.
    EXPECT_EQ(halls[0].pid, "P");
    auto sessions = ProgrammeModel::sessionArr(records, std::string("D"), halls[0].hall, halls[0].pid);
    // The records of X with parent 1, 2 or 01 are left out because their parent is not P, and
    // OtherDay and OtherHall because the day or the hall differs.
    EXPECT_EQ(topics(sessions), (Strings { "S1", "S2" }));
    EXPECT_EQ(sessions[0].slot, "09:00 - 10:00");
    EXPECT_EQ(sessions[0].tid, "1");
    EXPECT_EQ(sessions[0].chairpersons, "C1");
    EXPECT_EQ(sessions[0].faculty, "F1");
    // S2 has no end time: the slot keeps the separator and ends after it.
    EXPECT_EQ(sessions[1].slot, "10:00 - ");
}

struct TalksCase {
    const char* name;
    const char* tid;
    Strings talks;
};

class Talks : public testing::TestWithParam<TalksCase> { };

TEST_P(Talks, RecordsOfTheDayAndHallUnderTheSession)
{
    // Day, hall and parent id must all match. For session "1" that leaves T1 alone: OtherDayTalk
    // has the same parent on day E, OtherHallTalk has it in hall Y, and LeadingZero has "01".
    auto talks
        = ProgrammeModel::detailsArr(feed(kTree), std::string("D"), std::string("X"), std::string(GetParam().tid));
    EXPECT_EQ(topics(talks), GetParam().talks);
}

// Ids are compared as texts, whatever their JSON kind: the parents 2 and "2" both belong to
// session "2", while "01" and "1" stay different. An id that no record has as its parent gives an
// empty list, not an error.
INSTANTIATE_TEST_SUITE_P(Cases, Talks,
    testing::Values(TalksCase { "StringParentOfNumberTid", "1", { "T1" } },
        TalksCase { "NumberAndStringParentsBothMatch", "2", { "T2", "T2b" } },
        TalksCase { "LeadingZeroIsAnotherId", "01", { "LeadingZero" } }, TalksCase { "UnknownSession", "99", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tree, TalkCarriesItsTextsUnchanged)
{
    auto talks = ProgrammeModel::detailsArr(feed(kTree), std::string("D"), std::string("X"), std::string("1"));
    ASSERT_EQ(talks.size(), 1u);
    EXPECT_EQ(talks[0].time, "09:00 - 09:30");
    // The description keeps its tags; the model passes it on without interpreting the markup.
    EXPECT_EQ(talks[0].desc, "<p>d1</p>");
    EXPECT_EQ(talks[0].panelmembers, "PM1");
    EXPECT_EQ(talks[0].faculties, "TF1");
    EXPECT_EQ(talks[0].chairpersons, "TC1");
}

// The hall's pid depends on the order of the feed. The first record is a talk whose parent is S,
// so the hall gets "S" instead of "P", and asking for its sessions returns the talks T1 and T2
// while the session itself is not listed.
TEST(Tree, FirstRecordATalkMakesItsSessionTheHallsParent)
{
    auto records = feed(R"([
      {"session_date":"D","hall_name":"X","parent_cat_id":"S","TID":"T1","topic_name":"T1"},
      {"session_date":"D","hall_name":"X","parent_cat_id":"P","TID":"S","topic_name":"Session"},
      {"session_date":"D","hall_name":"X","parent_cat_id":"S","TID":"T2","topic_name":"T2"}])");
    auto halls = ProgrammeModel::hallArr(records, std::string("D"));
    ASSERT_EQ(halls.size(), 1u);
    EXPECT_EQ(halls[0].pid, "S");
    EXPECT_EQ(topics(ProgrammeModel::sessionArr(records, std::string("D"), halls[0].hall, halls[0].pid)),
        (Strings { "T1", "T2" }));
}

// Days and halls are reduced to distinct entries, but sessions and talks are not: every matching
// record gives an entry, so one that is repeated in the feed shows twice.
TEST(Tree, DuplicateRecordsGiveDuplicateEntries)
{
    const char* json = R"([
      {"session_date":"D","hall_name":"X","parent_cat_id":"P","TID":"S","topic_name":"S"},
      {"session_date":"D","hall_name":"X","parent_cat_id":"P","TID":"S","topic_name":"S"},
      {"session_date":"D","hall_name":"X","parent_cat_id":"S","TID":"T","topic_name":"T"},
      {"session_date":"D","hall_name":"X","parent_cat_id":"S","TID":"T","topic_name":"T"}])";
    auto records = feed(json);
    EXPECT_EQ(ProgrammeModel::dateArr(records).size(), 1u);
    EXPECT_EQ(ProgrammeModel::hallArr(records, std::string("D")).size(), 1u);
    EXPECT_EQ(topics(ProgrammeModel::sessionArr(records, std::string("D"), std::string("X"), std::string("P"))),
        (Strings { "S", "S" }));
    EXPECT_EQ(topics(ProgrammeModel::detailsArr(records, std::string("D"), std::string("X"), std::string("S"))),
        (Strings { "T", "T" }));
}

TEST(Tree, SelectionWithoutTextMatchesRecordsWithoutText)
{
    // A session whose TID is absent must not pick the records whose parent id is absent too.
    auto records = feed(R"([{"session_date":"D","hall_name":"X","topic_name":"orphan"},
                            {"session_date":"D","hall_name":"X","parent_cat_id":"","topic_name":"empty"}])");
    // An absent selection matches nothing, neither the record without a parent id nor the one
    // whose parent id is empty.
    EXPECT_TRUE(ProgrammeModel::detailsArr(records, std::string("D"), std::string("X"), std::nullopt).empty());
    EXPECT_TRUE(ProgrammeModel::sessionArr(records, std::nullopt, std::string("X"), std::string("")).empty());
    // An empty string is a text like any other, so it selects the record whose parent id is the
    // empty string and not the one that has none.
    EXPECT_EQ(topics(ProgrammeModel::detailsArr(records, std::string("D"), std::string("X"), std::string(""))),
        (Strings { "empty" }));
}

} // namespace

namespace {

// The day list's reader must give exactly what the platform's JSON reader gives, on every
// input: the same verdict on what parses and the same field texts.
struct SameCase {
    const char* name;
    std::string text;
};

// Turns a feed into one text, so that two feeds compare in one step and a failure prints both.
// Each state has its own form: no value is "not JSON", an empty list is an empty text, a field
// without a text is - and an empty field is "". The loop covers all FIELD_COUNT fields, so a
// difference in any of them shows.
std::string describe(const std::optional<std::vector<ProgrammeRecord>>& feed)
{
    if (!feed)
        return "not JSON";
    std::string out;
    for (const auto& r : *feed) {
        out += "{";
        for (std::size_t i = 0; i < ProgrammeRecord::FIELD_COUNT; ++i) {
            const auto f = r.field(static_cast<ProgrammeRecord::Field>(i));
            out += (f ? "\"" + std::string(*f) + "\"" : std::string("-")) + ",";
        }
        out += "}\n";
    }
    return out;
}

class SameAsPlatformReader : public testing::TestWithParam<SameCase> { };

// Declared ahead of its definition because the test on earlier feeds needs it as one of its
// starting points.
std::string sampleFeed();

TEST_P(SameAsPlatformReader, RecordsAndVerdict)
{
    // The expected side is not written down anywhere: it is what readFeedWithJsonValue() gives for
    // the same text.
    EXPECT_EQ(describe(ProgrammeModel::parseFeed(GetParam().text)),
        describe(ProgrammeModel::readFeedWithJsonValue(GetParam().text)));
}

// A reply read over the records of an earlier one (the day list keeps the feed it holds and
// writes the next reply over it) leaves nothing of the earlier one; a reply that does not
// parse leaves the earlier feed as it was.
TEST_P(SameAsPlatformReader, OverTheFeedBefore)
{
    // The feed before the read is absent, the sample feed, or what a small reply with a long hall
    // name leaves.
    const std::optional<std::string> befores[] = { std::nullopt, sampleFeed(),
        std::string(R"([{"TID":"x","hall_name":"an old hall name longer than a short text","faculties":"f"},{},1])") };
    const auto expected = ProgrammeModel::readFeedWithJsonValue(GetParam().text);
    // With room to spare after it, the text is read where it lies.
    std::string roomy = GetParam().text;
    // reserve() raises the capacity and leaves the content alone, so the two texts are equal and
    // differ only in the room that follows them.
    roomy.reserve(roomy.size() + 100);
    const std::string* texts[] = { &GetParam().text, &roomy };
    for (const std::string* text : texts) {
        for (const auto& before : befores) {
            // A new feed is made for each pair of text and earlier reply, so no result carries
            // over to the next round.
            std::optional<std::vector<ProgrammeRecord>> feed;
            if (before)
                feed = ProgrammeModel::parseFeed(*before);
            // Described before the read, because readFeedInto() writes over the feed that it is
            // given.
            const std::string old = describe(feed);
            EXPECT_EQ(ProgrammeModel::readFeedInto(*text, feed), expected.has_value());
            // After a reply that parses, nothing of the earlier feed may remain; after one that
            // does not, the feed must read exactly as it did before.
            if (expected)
                EXPECT_EQ(describe(feed), describe(expected));
            else
                EXPECT_EQ(describe(feed), old);
        }
    }
}

// The directory is a string literal supplied as a macro and joined to the file name when the code
// is compiled. A file that cannot be opened gives the text "missing", which is not JSON.
std::string sampleFeed()
{
    QFile file(CONF_SERVER_DATA_DIR "/programme.json");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("missing");
}

// A new case needs only a name and a text. The numbers include 9007199254740993, the first whole
// number that a double cannot hold, and 1e400, which lies beyond the range of a double. The Nul
// case passes its length of 3, since a string built from the literal alone would end before the
// zero byte.
INSTANTIATE_TEST_SUITE_P(Cases, SameAsPlatformReader,
    testing::Values(SameCase { "SampleConference", sampleFeed() },
        SameCase { "Numbers",
            R"([{"TID":7,"parent_cat_id":7.0,"session_date":7e0,"hall_name":-0,"topic_name":0.1,"faculties":1e21,
                 "chair_persons":1.5e-7,"panel_members":9007199254740993,"session_time_to":-12.50}])" },
        SameCase { "Beyond64Bits", R"([{"TID":12345678901234567890},{"TID":123456789012345678901234}])" },
        SameCase { "OutOfRange", R"([{"TID":1e400}])" },
        SameCase { "Escapes", R"([{"topic_name":"caf\u00e9 \ud83d\ude00 \"q\" \\ \/ \n\t"}])" },
        SameCase { "LoneSurrogate", R"([{"topic_name":"a\ud800b"}])" },
        SameCase { "InvalidUtf8", "[{\"topic_name\":\"\xff\xfe\"}]" },
        SameCase { "ByteOrderMark", "\xEF\xBB\xBF[{\"TID\":1}]" },
        SameCase { "ControlCharacter", "[{\"topic_name\":\"a\tb\"}]" },
        SameCase { "FirstOfDuplicateKeysWins",
            R"([{"TID":null,"TID":"1","hall_name":"X","hall_name":"Y","session_date":"D","session_date":null}])" },
        SameCase { "OtherKinds", R"([{"TID":true,"hall_name":["X"],"session_date":{"d":1}},null,3,"x",[]])" },
        SameCase { "NotAnArray", R"({"TID":1})" }, SameCase { "Scalar", " 42 " }, SameCase { "TrailingText", "[] x" },
        SameCase { "Empty", "" }, SameCase { "Nul", std::string("[]\0", 3) },
        SameCase { "DeepestAccepted", nested(513) }, SameCase { "TooDeep", nested(514) }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
