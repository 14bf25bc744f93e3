/*
 * Builds a running app for one test and drives it through stage pointer events. The constructor
 * resets the process-wide state before a test runs, and the destructor resets it again after
 * taking the host off the stage. A server has to be started before startApp() is called without
 * arguments, because settings() reads the server's port at that moment. Taps look an object up
 * among the shown children of the stage, then press at its centre.
 */
#include "tests/support/AppFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "app/Menu.h"
#include "bin/ScreenTable.h"
#include "host/Globals.h"
#include "platform/Application.h"
#include "platform/UrlOpener.h"
#include "tests/support/Wait.h"

namespace testsupport {

// Members initialise in declaration order, so the temporary folder exists before its path is taken
// and the store is redirected there before this body runs. On destruction the override is undone
// before the folder is deleted.
AppFixture::AppFixture()
    : stage(std::make_shared<rt::Stage>())
    , server_(std::make_unique<LocalServer>())
    , dataDirPath_(dataDir_.path().toStdString())
    , dataFolder_(dataDirPath_)
{
    Globals::reset();
    auto& app = platform::Application::instance();
    app.reset();
    // The hook captures this, so it must not be called once the fixture is gone.
    app.setExitHook([this](int) { ++exits_; });
}

AppFixture::~AppFixture()
{
    // Null when the test never called startApp().
    if (main)
        main->removeFromParent();
    main.reset();
    stage->removeChildren();
    Globals::reset();
    platform::Application::instance().reset();
}

bool AppFixture::startServer()
{
    bool ok = server_->start();
    if (!ok)
        ADD_FAILURE() << "local server did not start: " << server_->error();
    return ok;
}

namespace {
bool copyTree(const QString& from, const QString& to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        QString target = to + "/" + entry.fileName();
        // QFile::copy refuses to overwrite, so the target must not already hold these files. The
        // first failure ends the copy and leaves it partial.
        bool ok = entry.isDir() ? copyTree(entry.filePath(), target) : QFile::copy(entry.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

bool AppFixture::startServerWith(const std::map<std::string, std::string>& files)
{
    QString dir = serverDataDir_.path();
    if (!copyTree(CONF_SERVER_DATA_DIR, dir)) {
        ADD_FAILURE() << "could not copy the server data";
        return false;
    }
    for (const auto& [name, text] : files) {
        QFile file(dir + "/" + QString::fromStdString(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ADD_FAILURE() << "could not write " << name;
            return false;
        }
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    // Replacing the server destroys the previous one, which stops it.
    server_ = std::make_unique<LocalServer>(dir.toStdString());
    return startServer();
}

platform::Settings AppFixture::settings() const
{
    platform::Settings s = platform::Settings::load(platform::Settings::defaultPath());
    // Port 9 on loopback refuses at once: a server that cannot be reached.
    std::string base = server_->port() > 0 ? server_->baseUrl() : std::string("http://127.0.0.1:9/");
    s.serverUrl = base;
    s.feedUrl = base + "web/morvil2017/api/request.php?type=cme-live";
    s.siteRootUrl = base;
    s.backendUrl = base + "backend/";
    s.pushUrl = base + "push/";
    return s;
}

Main& AppFixture::startApp() { return startApp(settings()); }

Main& AppFixture::startApp(const platform::Settings& s)
{
    // Globals must hold the settings before the host is built and started.
    Globals::configure(s);
    Menu::registerClass();
    main = std::make_shared<Main>(conferenceScreens());
    stage->addChild(main);
    main->start();
    return *main;
}

bool AppFixture::waitForScreen(ScreenId id, int timeoutMs)
{
    return waitUntil([&] { return main && main->currentScreen() == id; }, timeoutMs);
}

namespace {
std::shared_ptr<rt::DisplayObject> findShown(const rt::Container& root, const std::string& name)
{
    for (const auto& child : root.children()) {
        // A hidden container hides its whole subtree from the search, even children that are
        // visible themselves.
        if (!child->visible())
            continue;
        // Parents are tested before their children, so an outer match wins over an inner one.
        if (child->name() == name || child->symbol() == name)
            return child;
        if (auto* c = dynamic_cast<const rt::Container*>(child.get()))
            if (auto found = findShown(*c, name))
                return found;
    }
    return {};
}
} // namespace

std::shared_ptr<rt::DisplayObject> AppFixture::find(const std::string& name) const { return findShown(*stage, name); }

void AppFixture::tap(const std::string& name)
{
    auto object = find(name);
    if (!object) {
        ADD_FAILURE() << "nothing shown is named " << name;
        return;
    }
    tapObject(*object);
}

void AppFixture::tapObject(const rt::DisplayObject& object)
{
    rt::Rect b = object.stageBounds();
    // Bounds with x 100 and width 40 give a press at x 120.
    rt::Point centre { b.x + b.width / 2, b.y + b.height / 2 };
    stage->pointerDown(centre);
    stage->pointerUp(centre);
}

} // namespace testsupport
