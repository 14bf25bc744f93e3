/*
 * Reads the command line, sets up the log, puts a stage in a window and hands control to Qt's
 * event loop. Exit code 2 means bad options or a log file that cannot be written, 3 a layout that
 * failed to build. Past that point the event loop gives the code, and a script run ends the loop
 * with its own result.
 */
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "app/AppOptions.h"
#include "runtime/Layout.h"
#include "runtime/Log.h"
#include "runtime/PointerEvent.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Window.h"

namespace {

// What the stage shows at start. For now a demo layout; the screen host takes its place.
void buildRoot(rt::Stage& stage)
{
    auto demo = rt::Layout::createAs<rt::Container>("Demo");
    stage.addChild(demo);
    auto greeting = demo->child<rt::TextField>("greeting_txt");
    int taps = 0;
    // The listener owns its copy of taps, and mutable lets that copy grow from tap to tap; the
    // local one stays 0. The first tap shows "Tapped 1 time", the second "Tapped 2 times".
    demo->child("hello_btn")->addEventListener(rt::PointerEvent::TAP, [greeting, taps](rt::Event&) mutable {
        ++taps;
        greeting->setText("Tapped " + std::to_string(taps) + (taps == 1 ? " time" : " times"));
        rt::Log::write("DEMO TAP " + std::to_string(taps));
    });
    rt::Log::write("DEMO");
}

} // namespace

int main(int argc, char** argv)
{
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

    auto stage = std::make_shared<rt::Stage>();
    rt::Window window(*stage);
    window.resize(options->width, options->height);
    // Made before the stage is built so that waitlog sees the lines written at start.
    rt::ScriptRunner runner(*stage, &window);
    try {
        buildRoot(*stage);
    } catch (const rt::LayoutError& e) {
        std::cerr << "conference-app: " << e.what() << "\n";
        return 3;
    }
    window.show();

    if (!options->scriptFile.empty()) {
        // Fires once app.exec() is running, because an exit() before that would not end the loop.
        // The references hold since main stays inside exec() meanwhile.
        QTimer::singleShot(0, &app, [&] {
            int code = runner.runFile(options->scriptFile);
            if (code != 0)
                std::cerr << runner.error() << "\n";
            QCoreApplication::exit(code);
        });
    }
    return app.exec();
}
