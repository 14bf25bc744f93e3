// A feed of long texts (a long day, a long hall name, a session with a GUID for its id, many
// chair persons, a long talk time and a formatted description): every row stands below the
// one before it, and the talk details keep their texts within the screen.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ProgrammeScreenFixture.h"
#include "runtime/Stage.h"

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

    // Day 1, its first hall, its first session, its first talk: the rows met on the way.
    void walkToTalkDetails()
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
        app.tapObject(*sessions[0]);
        talks = rows("detailsholder_mc");
        ASSERT_EQ(talks.size(), 2u);
        app.tapObject(*talks[0]);
        ASSERT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS);
    }
    std::vector<std::shared_ptr<ListRow>> days, halls, sessions, talks;
};

TEST_F(LongTexts, RowsOfEveryListStandEachBelowTheOneBefore)
{
    walkToTalkDetails();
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

} // namespace
