// A feed of long texts (a long day, a long hall name, a session with a GUID for its id, many
// chair persons, a long talk time and a formatted description): every row stands below the
// one before it, and the talk details keep their texts within the screen.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "ProgrammeScreenFixture.h"
#include "runtime/Stage.h"
#include "runtime/TreeDump.h"

namespace {

std::string longTextsFeed()
{
    QFile file(
        QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/long-texts/programme.json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("missing fixture");
}

// Each row starts the list's gap below the bottom of the row before it.
void expectEachBelowTheOneBefore(const std::vector<std::shared_ptr<ListRow>>& rows, const char* list)
{
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(rows[i + 1]->y(), rows[i]->y() + rows[i]->height() + ListRow::ROW_GAP)
            << list << ": row " << i + 1 << " is not below row " << i;
}

class LongTexts : public ProgrammeScreens {
protected:
    void SetUp() override { startWith(longTextsFeed()); }

    // Day 1, its first hall, that session, its first talk: the rows met on the way.
    void walkToTalkDetails(std::size_t session = 0)
    {
        show(Screens::DAY_LIST);
        ASSERT_TRUE(waitUntil([&] { return rows("dayholder_mc").size() == 2; }));
        days = rows("dayholder_mc");
        app.tapObject(*days[0]);
        halls = rows("titleholder_mc");
        ASSERT_EQ(halls.size(), 2u);
        app.tapObject(*halls[0]);
        sessions = rows("detailsholder_mc");
        ASSERT_EQ(sessions.size(), 2u);
        app.tapObject(*sessions[session]);
        talks = rows("detailsholder_mc");
        ASSERT_FALSE(talks.empty());
        // Near its top: a talk row with a long description runs past the screen.
        const rt::Rect b = talks[0]->stageBounds();
        app.stage->pointerDown({ b.x + b.width / 2, b.y + 40 });
        app.stage->pointerUp({ b.x + b.width / 2, b.y + 40 });
        ASSERT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS);
    }
    std::vector<std::shared_ptr<ListRow>> days, halls, sessions, talks;
};

TEST_F(LongTexts, RowsOfEveryListStandEachBelowTheOneBefore)
{
    walkToTalkDetails();
    ASSERT_EQ(talks.size(), 2u);
    // The long texts did make the first rows taller than drawn.
    EXPECT_GT(days[0]->height(), days[1]->height());
    EXPECT_GT(halls[0]->height(), halls[1]->height());
    EXPECT_GT(talks[0]->height(), talks[1]->height());
    expectEachBelowTheOneBefore(days, "days");
    expectEachBelowTheOneBefore(halls, "halls");
    expectEachBelowTheOneBefore(sessions, "sessions");
    expectEachBelowTheOneBefore(talks, "talks");
}

TEST_F(LongTexts, TalkDetailsKeepTheTitleWholeAndEveryTextWithinTheScreen)
{
    walkToTalkDetails();
    auto title = std::dynamic_pointer_cast<rt::TextField>(app.stage->findByName("title_txt"));
    ASSERT_TRUE(title);
    EXPECT_GE(title->numLines(), 3) << "the fixture's title takes three lines";
    EXPECT_GE(title->height(), title->textHeight()) << "the title shows whole";

    // Top to bottom: each text starts below the texts above it, and none leaves the screen's width.
    const char* const column[] = { "title_txt", "date_txt", "hall_txt", "time_txt", "chair_persons_txt" };
    double bottom = 0;
    for (const char* name : column) {
        const rt::Rect b = app.stage->findByName(name)->stageBounds();
        EXPECT_GE(b.y, bottom) << name << " runs under the text above it";
        EXPECT_GE(b.x, 0) << name;
        EXPECT_LE(b.right(), rt::Stage::WIDTH) << name << " passes the right edge";
        bottom = b.bottom();
    }
    const char* const labels[] = { "date_label_txt", "hall_label_txt", "time_label_txt", "chair_label_txt" };
    for (std::size_t i = 0; i < std::size(labels); ++i)
        EXPECT_DOUBLE_EQ(
            app.stage->findByName(labels[i])->stageBounds().y, app.stage->findByName(column[i + 1])->stageBounds().y)
            << labels[i] << " stays beside its text";
    const rt::Rect list = app.stage->findByName("scroller_mc")->stageBounds();
    EXPECT_GE(list.y, bottom) << "the description starts below the texts";
    EXPECT_LE(list.bottom(), rt::Stage::HEIGHT + 1) << "the list gives up the room the texts took";
    auto description = std::dynamic_pointer_cast<rt::TextField>(
        std::dynamic_pointer_cast<rt::Container>(app.stage->findByName("scroller_txt"))->childAt(0));
    ASSERT_TRUE(description);
    EXPECT_LE(description->stageBounds().right(), rt::Stage::WIDTH);
}

// The first object of the dump for which found holds, depth first.
QJsonObject findInDump(const QJsonObject& node, const std::function<bool(const QJsonObject&)>& found)
{
    if (found(node))
        return node;
    for (const auto& child : node.value("children").toArray())
        if (QJsonObject hit = findInDump(child.toObject(), found); !hit.isEmpty())
            return hit;
    return {};
}

double dumpBottom(const QJsonObject& node)
{
    const QJsonObject b = node.value("bounds").toObject();
    return b.value("y").toDouble() + b.value("height").toDouble();
}

TEST_F(LongTexts, TheLastLineOfADescriptionUnderATallHeaderCanBeBroughtOnScreen)
{
    // A title of many lines, twelve chair persons and a long time leave the description
    // less room than a few lines below them.
    walkToTalkDetails(1);
    // Drag the list up, well past its end, in steps of a finger.
    const rt::Point start { 540, 1800 };
    app.stage->pointerDown(start);
    for (double y = start.y; y > start.y - 8000; y -= 50)
        app.stage->pointerMove({ start.x, y });
    app.stage->pointerUp({ start.x, start.y - 8000 });

    const QJsonObject tree
        = QJsonDocument::fromJson(QByteArray::fromStdString(rt::TreeDump::toJson(*app.stage, Screens::TALK_DETAILS)))
              .object();
    const QJsonObject list
        = findInDump(tree, [](const QJsonObject& o) { return o.value("name").toString() == "scroller_mc"; });
    const QJsonObject text = findInDump(tree, [](const QJsonObject& o) {
        return o.value("kind").toString() == "text"
            && o.value("text").toString().endsWith("The last line of the description.");
    });
    ASSERT_FALSE(list.isEmpty());
    ASSERT_FALSE(text.isEmpty());
    const double listTop = list.value("bounds").toObject().value("y").toDouble();
    const double visibleBottom = std::min(dumpBottom(list), rt::Stage::HEIGHT);
    const double lastLine = text.value("fontSize").toDouble() * 1.5;
    EXPECT_LE(dumpBottom(list), rt::Stage::HEIGHT) << "the list ends on the screen";
    EXPECT_LE(dumpBottom(text), visibleBottom) << "the last line is above the bottom of what shows";
    EXPECT_GE(dumpBottom(text) - lastLine, listTop) << "and below the top of the list";
    const QJsonObject title
        = findInDump(tree, [](const QJsonObject& o) { return o.value("name").toString() == "title_txt"; });
    EXPECT_LT(dumpBottom(title), listTop) << "the texts above the description scrolled away with it";
}

} // namespace
