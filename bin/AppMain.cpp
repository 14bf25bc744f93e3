/*
 * Starts the conference app: it parses the command line, loads the settings, shows a stage in one
 * window, puts the host with its screen table on that stage and runs the Qt event loop. Options
 * are parsed first because they decide the log file, the settings and the window size, and the
 * settings reach Globals before the host exists. With a script given, the runner drives the same
 * stage and window and its result becomes the exit code. Refused options, log file or settings end
 * the run with 2, a layout error with 3.
 */
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "app/Menu.h"
#include "bin/AppOptions.h"
#include "bin/ScreenTable.h"
#include "host/Globals.h"
#include "host/Main.h"
#include "notices/Dev.h"
#include "platform/Application.h"
#include "platform/KeyValueStore.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "platform/WebViewHost.h"
#include "runtime/Layout.h"
#include "runtime/Log.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Stage.h"
#include "runtime/Window.h"

namespace {

// Settings, data folder and architecture, before anything is built. False stops the app.
bool configure(const AppOptions& options)
{
    std::string path = options.configFile.empty() ? platform::Settings::defaultPath() : options.configFile;
    try {
        // Globals is configured only once load() has returned, so a settings error leaves the
        // fields as they were and main ends with 2.
        Globals::configure(platform::Settings::load(path));
    } catch (const platform::Settings::Error& e) {
        std::cerr << "conference-app: " << e.what() << "\n";
        return false;
    }
    // Chosen now because Globals::shareObject() opens its store on first use and then keeps that
    // one.
    if (!options.dataDir.empty())
        platform::KeyValueStore::setDataFolder(options.dataDir);
    if (!options.arch.empty())
        platform::Application::instance().setArchitectureOverride(options.arch);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    platform::WebViewHost::prepareApplication();
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (const QString& a : QApplication::arguments().mid(1))
        args.push_back(a.toStdString());
    std::string error;
    std::optional<AppOptions> options = AppOptions::parse(args, error);
    if (!options) {
        std::cerr << "conference-app: " << error << "\n" << AppOptions::usage() << "\n";
        return 2;
    }
    if (!options->logFile.empty() && !rt::Log::setFile(options->logFile)) {
        std::cerr << "conference-app: cannot write the log file " << options->logFile << "\n";
        return 2;
    }
    if (!configure(*options))
        return 2;

    auto& application = platform::Application::instance();
    auto stage = std::make_shared<rt::Stage>();
    rt::Window window(*stage);
    window.resize(options->width, options->height);
    window.setKeyHook([&application](const std::string& key) { application.pressKey(key); });
    platform::WebViewHost::setHost(&window, [&window](double x, double y, double w, double h) {
        return window.toWindow(rt::Rect { x, y, w, h });
    });

    // Made before the host starts so that waitlog sees the lines written at start.
    rt::ScriptRunner runner(*stage, &window);
    // Declared ahead of the hooks because the screen hook captures it by reference; until the try
    // block below fills it, the hook answers nullopt.
    std::shared_ptr<Main> host;
    if (!options->scriptFile.empty()) {
        // The automation run records the addresses instead of opening them.
        platform::UrlOpener::setRecording(true);
        runner.setKeyHook([&application](const std::string& key) { application.pressKey(key); });
        runner.setScreenHook([&host]() -> std::optional<int> {
            if (!host)
                return std::nullopt;
            return host->currentScreen();
        });
        runner.setOpenedHook([] { return platform::UrlOpener::opened(); });
    }
    // The push start-up, once per run; the splash neither waits for it nor it for the splash.
    Dev dev;
    try {
        Menu::registerClass();
        host = std::make_shared<Main>(conferenceScreens());
        stage->addChild(host);
        window.show();
        host->start();
    } catch (const rt::LayoutError& e) {
        std::cerr << "conference-app: " << e.what() << "\n";
        return 3;
    }
    // The start counts as an activation.
    application.activate();

    if (!options->scriptFile.empty()) {
        // The zero timer fires only once app.exec() is running. An exit() made before the loop
        // starts has no effect, so running the script directly here would lose its code.
        QTimer::singleShot(0, &app, [&] {
            int code = runner.runFile(options->scriptFile);
            if (code != 0)
                std::cerr << runner.error() << "\n";
            QCoreApplication::exit(code);
        });
    }
    int code = app.exec();
    // Web views go before the window they are shown over.
    Globals::releaseWebView(Globals::WEBVIEW);
    // These fields are static: left filled, they would be destroyed only after main returns, when
    // the window and the QApplication are gone.
    Globals::releaseWebView(Globals::MAP_WEB_VIEW);
    stage->removeChildren();
    return code;
}
