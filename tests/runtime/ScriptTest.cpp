/*
 * Starts the application binary as a separate process on small command scripts and judges it by
 * its exit code, its error output and the files it writes. runScript() stores the script in a
 * temporary folder and runs the binary there, so relative names such as tree.json land in that
 * folder. Tests then load the dump with readJson() and go through it with walk(). The tap test
 * needs two stages: a first run finds a name in the dump, and later runs tap it.
 */
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace std::string_literals;

namespace {

struct ScriptRun {
    // -1 stands for a run that did not finish and -2 for one that crashed; other values are the
    // application's own exit code.
    int exitCode = -1;
    QString stderrText;
};

// Runs the real binary offscreen on a script written into dir.
ScriptRun runScript(const QTemporaryDir& dir, const std::string& script, const QStringList& extra = {})
{
    QString path = dir.filePath("script.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(script.c_str());
    // Closing flushes the buffered script to disk before the other process opens it.
    file.close();
    QProcess app;
    app.setWorkingDirectory(dir.path());
    app.start(CONF_APP_BIN, QStringList { "-platform", "offscreen", "--script", path } + extra);
    ScriptRun run;
    // Also false when the binary cannot be started. The result then keeps -1 and an empty
    // stderrText, and the QProcess destructor kills a process still running.
    if (!app.waitForFinished(30000))
        return run;
    run.exitCode = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -2;
    run.stderrText = QString::fromUtf8(app.readAllStandardError());
    return run;
}

// Gives an empty object when the file is missing, is not JSON or holds no object at the top, so
// callers test for emptiness.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Depth first, a parent before its children. The parent is null for the root, and both nodes are
// valid only during the visit, since children are temporaries.
void walk(const QJsonObject& node, const std::function<void(const QJsonObject&, const QJsonObject* parent)>& visit,
    const QJsonObject* parent = nullptr)
{
    visit(node, parent);
    for (const auto& child : node.value("children").toArray())
        walk(child.toObject(), visit, &node);
}

} // namespace

// What the binary shows comes from the screens' layouts, so these tests check the shot and
// the dump against each other and against the format rather than against a given screen.
TEST(Script, ShotWritesWhatTheWindowShowsAndDumpWritesTheTree)
{
    QTemporaryDir dir;
    ScriptRun run = runScript(dir, "wait 300\nshot shot.png\ndump tree.json\nquit\n", { "--size", "270x480" });
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();

    QImage shot(dir.filePath("shot.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(270, 480)) << "the window's size, the stage stretched to it";
    std::set<QRgb> colours;
    // Every fourth pixel both ways is enough: 68 columns by 120 rows, or 8160 samples of a 270 by
    // 480 shot.
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 2u) << "the shot shows a drawn layout, not an empty window";

    QJsonObject tree = readJson(dir.filePath("tree.json"));
    ASSERT_FALSE(tree.isEmpty());
    EXPECT_TRUE(tree.contains("screen"));
    EXPECT_EQ(tree.value("symbol").toString(), "Stage");
    EXPECT_FALSE(tree.value("children").toArray().isEmpty());
    int objects = 0, texts = 0;
    walk(tree, [&](const QJsonObject& node, const QJsonObject* parent) {
        ++objects;
        for (const char* key :
            { "name", "symbol", "x", "y", "width", "height", "bounds", "visible", "opacity", "tint" })
            EXPECT_TRUE(node.contains(key)) << key << " missing on " << node.value("name").toString().toStdString();
        QJsonObject b = node.value("bounds").toObject();
        for (const char* key : { "x", "y", "width", "height" })
            EXPECT_TRUE(b.value(key).isDouble()) << "bounds." << key;
        // Zero-width children are left out, and nodes deeper in the tree are not held to this
        // match.
        if (parent && parent->value("symbol").toString() == "Stage" && node.value("width").toDouble() > 0) {
            // A child of the stage sits on the stage where its own place says.
            EXPECT_NEAR(b.value("width").toDouble(), node.value("width").toDouble(), 1e-6);
        }
        if (node.value("kind").toString() == "text") {
            ++texts;
            for (const char* key : { "text", "bold", "textColor", "fontSize" })
                EXPECT_TRUE(node.contains(key))
                    << key << " missing on text " << node.value("name").toString().toStdString();
        }
    });
    // The stage itself counts as one, so this asks for at least one object on it.
    EXPECT_GT(objects, 1);
}

TEST(Script, FailingCommandExitsNonZeroWithOneLineSayingWhy)
{
    struct Case {
        const char* name;
        std::string script;
        const char* reason;
    };
    const Case cases[] = {
        { "no such object", "tap no_such_thing_btn\n", "no_such_thing_btn" },
        { "index past the matches", "tap Stage#0\n", "Stage#0" }, // the stage is the root, no descendant
        { "log line that never comes", "waitlog NEVER WRITTEN 50\n", "NEVER WRITTEN" },
        { "unknown command", "jump 3\n", "unknown command" },
        { "bad coordinates", "press ten 20\n", "press" },
        { "bad index", "tap a#b\n", "#N" },
        // The side menu waits left of the stage: its entries are shown but out of reach.
        { "centre outside the stage", "tap menu_home_btn\n", "outside the stage" },
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ScriptRun run = runScript(dir, "wait 1\n"s + c.script + "quit\n");
        EXPECT_NE(run.exitCode, 0) << c.name;
        // The app's own start-up (push registration, loads) may write beside the script's
        // reason, and a lookup still pending at exit may add a warning after it.
        QStringList lines = run.stderrText.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^script "));
        // Has to be an ASSERT, because last() below needs a non-empty list. It also catches a run
        // that timed out, whose -1 would pass as a non-zero exit.
        ASSERT_EQ(lines.size(), 1) << c.name << ": " << run.stderrText.toStdString();
        EXPECT_TRUE(lines.last().contains("line 2")) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains(c.reason)) << lines.last().toStdString();
    }
}

TEST(Script, TapFindsObjectsByNameAndCountsMatchesFromZero)
{
    QTemporaryDir dir;
    // There is no quit here, so this also requires the application to end with 0 when the commands
    // run out.
    ASSERT_EQ(runScript(dir, "wait 100\ndump tree.json\n").exitCode, 0);
    // A shown, named object and how many objects carry its name.
    QJsonObject tree = readJson(dir.filePath("tree.json"));
    std::map<QString, int> counts;
    QString shownName;
    walk(tree, [&](const QJsonObject& node, const QJsonObject*) {
        QString name = node.value("name").toString();
        if (name.isEmpty())
            return;
        // Hidden objects are counted too; only the choice of shownName asks for a visible one with
        // some width.
        ++counts[name];
        if (shownName.isEmpty() && node.value("visible").toBool()
            && node.value("bounds").toObject().value("width").toDouble() > 0)
            shownName = name;
    });
    ASSERT_FALSE(shownName.isEmpty());
    std::string name = shownName.toStdString();
    std::string count = std::to_string(counts[shownName]);

    ScriptRun fine = runScript(dir, "tap " + name + "\nquit\n");
    EXPECT_EQ(fine.exitCode, 0) << fine.stderrText.toStdString();
    // Matches count from zero, so the count is the first index past the end: with 3 matches the
    // last is #2, and #3 must fail with "only 3 match".
    ScriptRun past = runScript(dir, "tap " + name + "#" + count + "\nquit\n");
    EXPECT_NE(past.exitCode, 0);
    EXPECT_TRUE(past.stderrText.contains(QString::fromStdString("only " + count + " match")))
        << past.stderrText.toStdString();
}
