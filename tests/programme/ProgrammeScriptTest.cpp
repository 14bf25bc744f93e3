// The app binary driven by an automation script against the local server: home, day, hall,
// session, talk and talk details, and back, checked in the log and in the tree dumps.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/ProgrammeModel.h"
#include "tests/support/AppProcess.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

namespace {

using Strings = std::vector<std::string>;

using testsupport::readFile;

// One dump written by the script.
class Dump {
public:
    // Text that is not a JSON object leaves root_ empty: screen() then gives -1 and the searches
    // find nothing, so a bad dump fails in the expectations instead of crashing here.
    explicit Dump(const QString& path)
        : root_(QJsonDocument::fromJson(QByteArray::fromStdString(readFile(path))).object())
    {
    }
    [[nodiscard]] int screen() const { return root_.value("screen").toInt(-1); }
    // Every shown object of that name or symbol, depth first.
    [[nodiscard]] std::vector<QJsonObject> all(const QString& nameOrSymbol) const
    {
        // The search starts at the root's children, so the root itself is never a match.
        std::vector<QJsonObject> out;
        collect(root_, nameOrSymbol, out);
        return out;
    }
    // The texts of the field `field` inside each object `row`.
    [[nodiscard]] Strings texts(const QString& row, const QString& field) const
    {
        Strings out;
        for (const auto& r : all(row)) {
            std::vector<QJsonObject> fields;
            collect(r, field, fields);
            out.push_back(fields.empty() ? "<none>" : fields[0].value("text").toString().toStdString());
        }
        return out;
    }
    [[nodiscard]] std::string text(const QString& field) const
    {
        auto found = all(field);
        return found.empty() ? "<none>" : found[0].value("text").toString().toStdString();
    }

private:
    static void collect(const QJsonObject& o, const QString& key, std::vector<QJsonObject>& out)
    {
        for (const auto& c : o.value("children").toArray()) {
            QJsonObject child = c.toObject();
            // A hidden object is skipped together with everything below it, even children marked
            // visible themselves. An object without the key counts as visible.
            if (!child.value("visible").toBool(true))
                continue;
            if (child.value("name").toString() == key || child.value("symbol").toString() == key)
                out.push_back(child);
            // The search goes on inside a match too, so a nested match is listed after the one
            // that holds it.
            collect(child, key, out);
        }
    }
    QJsonObject root_;
};

// The expected lists are worked out from the sample feed first; then the app runs the whole script
// in its own process, and only after it has ended are the log and the dumps compared with them.
TEST(ProgrammeScript, WalksTheDrillDownAndBack)
{
    LocalServer server;
    // The server has to be up before the config is written, because its base address goes into
    // that file.
    ASSERT_TRUE(server.start()) << server.error();
    QTemporaryDir dir;
    const QString d = dir.path() + "/";

    // What the sample conference should show, by the same rules the app follows.
    const auto feed = ProgrammeModel::parseFeed(readFile(CONF_SERVER_DATA_DIR "/programme.json"));
    ASSERT_TRUE(feed && !feed->empty());
    const Strings days = ProgrammeModel::dateArr(*feed);
    // From here on each level takes the first entry of the one before: first day, first hall,
    // first session, first talk. The checks below expect the script's taps to have opened those
    // same entries.
    const auto halls = ProgrammeModel::hallArr(*feed, days[0]);
    ASSERT_FALSE(halls.empty());
    const auto sessions = ProgrammeModel::sessionArr(*feed, days[0], halls[0].hall, halls[0].pid);
    ASSERT_FALSE(sessions.empty());
    const auto talks = ProgrammeModel::detailsArr(*feed, days[0], halls[0].hall, sessions[0].tid);
    ASSERT_FALSE(talks.empty());

    std::string config = readFile(CONF_SERVER_DATA_DIR "/../local-app.ini");
    ASSERT_FALSE(config.empty());
    // 22 is the length of the address searched for, closing slash included, so the slash is
    // replaced along with the rest. The loop runs until no occurrence is left.
    for (std::size_t at; (at = config.find("http://127.0.0.1:8470/")) != std::string::npos;)
        config.replace(at, 22, server.baseUrl());
    {
        // The inner block ends the QFile's life, which flushes and closes it before the app is
        // started and reads it. The script file below is written the same way.
        QFile f(d + "app.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(config.data(), static_cast<qint64>(config.size()));
    }
    // The day rows come with the feed, which logs nothing on arrival: the script gives it
    // a generous moment of real time.
    auto dump = [&](const char* name) { return "dump " + (d + name).toStdString(); };
    // Each dump is taken after the tap that opens its screen. The first back tap leads from the
    // details (10) to the talks (9); the next three pass the sessions (8) and halls (7) to reach
    // the days (6).
    const Strings lines { "waitlog HOME", "tap programme_btn", "wait 2500", dump("day.json"), "tap Day_Comp",
        dump("hall.json"), "tap Header_Comp", dump("session.json"), "tap Session_Comp", dump("talk.json"),
        "tap Details_Comp", "waitlog Details1: ", dump("details.json"), "tap back_btn", dump("back.json"),
        "tap back_btn", "tap back_btn", "tap back_btn", dump("again.json"), "tap home_btn", "waitlog HOME", "quit" };
    std::string script;
    for (const auto& line : lines)
        script += line + "\n";
    {
        QFile f(d + "walk.script");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.data(), static_cast<qint64>(script.size()));
    }

    // With the channels merged, the readAll() in the exit code check reports error output as well.
    QProcess app;
    app.setProcessChannelMode(QProcess::MergedChannels);
    // Config, data, log and script all lie in the temporary directory, so a run leaves nothing
    // behind for the next one.
    app.start(CONF_APP_BIN,
        { "-platform", "offscreen", "--config", d + "app.ini", "--data-dir", d + "data", "--log", d + "app.log",
            "--script", d + "walk.script" });
    // False after 90 seconds or if the app could not be started; the exit code means something
    // only once the process has finished.
    ASSERT_TRUE(app.waitForFinished(90000));
    ASSERT_EQ(app.exitCode(), 0) << app.readAll().toStdString();

    const std::string log = readFile(d + "app.log");
    EXPECT_NE(log.find("SPLASH\n"), std::string::npos);
    // The newline is part of the search, so the logged description must end where the feed's does.
    EXPECT_NE(log.find("Details1: " + talks[0].desc.value_or("") + "\n"), std::string::npos) << log;
    EXPECT_TRUE(waitUntil([&] { return server.hasRequest("GET /web/morvil2017/api/request.php?type=cme-live 200"); }));

    Dump day(d + "day.json");
    EXPECT_EQ(day.screen(), 6);
    EXPECT_EQ(day.texts("Day_Comp", "date_txt"), days);
    EXPECT_EQ(day.texts("Day_Comp", "day_txt")[0], "Day 1");
    // all() lists only what is shown, so an empty result is how a hidden object appears here.
    EXPECT_TRUE(day.all("loader_mc").empty()) << "the loader is hidden";

    Dump hall(d + "hall.json");
    EXPECT_EQ(hall.screen(), 7);
    Strings hallNames;
    for (const auto& h : halls)
        hallNames.push_back(h.hall);
    EXPECT_EQ(hall.texts("Header_Comp", "hall_txt"), hallNames);

    Dump session(d + "session.json");
    EXPECT_EQ(session.screen(), 8);
    Strings sessionTitles;
    // A session without a title is expected to show an empty field, not to be left out, so the
    // lists stay equally long.
    for (const auto& s : sessions)
        sessionTitles.push_back(s.maintopic.value_or(""));
    EXPECT_EQ(session.texts("Session_Comp", "maintopic_txt"), sessionTitles);

    Strings talkTitles;
    for (const auto& t : talks)
        talkTitles.push_back(t.topic.value_or(""));
    Dump talk(d + "talk.json");
    EXPECT_EQ(talk.screen(), 9);
    EXPECT_EQ(talk.texts("Details_Comp", "subtitle_txt"), talkTitles);
    EXPECT_EQ(talk.texts("Details_Comp", "details_txt")[0], talks[0].desc.value_or(""));

    Dump details(d + "details.json");
    EXPECT_EQ(details.screen(), 10);
    EXPECT_EQ(details.text("title_txt"), talks[0].topic.value_or(""));
    EXPECT_EQ(details.text("date_txt"), days[0]);
    EXPECT_EQ(details.text("hall_txt"), halls[0].hall);
    EXPECT_EQ(details.text("time_txt"), talks[0].time);
    EXPECT_EQ(details.text("chair_persons_txt"), sessions[0].chairpersons.value_or(""));
    auto scroller = details.all("scroller_txt");
    // These two size checks are fatal because the lines after them index the first element.
    ASSERT_EQ(scroller.size(), 1u);
    auto fields = scroller[0].value("children").toArray();
    ASSERT_EQ(fields.size(), 1);
    // The description is compared with the field's "html" value here, whereas the talk row above
    // was compared by its "text".
    EXPECT_EQ(fields[0].toObject().value("html").toString().toStdString(), talks[0].desc.value_or(""));

    Dump back(d + "back.json");
    EXPECT_EQ(back.screen(), 9);
    EXPECT_EQ(back.texts("Details_Comp", "subtitle_txt"), talkTitles);

    // No wait stands between the last back tap and this dump, unlike the 2500 before day.json, so
    // it catches the day screen while its request is still open.
    Dump again(d + "again.json");
    EXPECT_EQ(again.screen(), 6);
    EXPECT_TRUE(again.all("Day_Comp").empty()) << "a new day list waits for its own reply";
    EXPECT_EQ(again.all("loader_mc").size(), 1u);
}

} // namespace
