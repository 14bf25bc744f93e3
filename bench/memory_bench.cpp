// Resident memory of the app at the home screen, against the same process once it has made
// one web view: the web engine is loaded only then. Prints both; asserts nothing.
#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/WebView.h"
#include "platform/WebViewHost.h"
#include "runtime/Log.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Wait.h"

namespace {
// Picks the resident size out of Linux's process status. stol skips the blanks after the colon and
// stops at the unit, so "VmRSS:   51200 kB" gives 51200. Returns -1 if the file or the line is
// missing.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    // Qt reads the variable while QApplication is constructed, so it has to be set before that. A
    // platform chosen by the caller is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::WebViewHost::prepareApplication();
    QApplication app(argc, argv);
    rt::Log::setEcho(false);
    long atHome = 0;
    {
        // The inner block makes the view, the renderer and the fixture end, in that order, before
        // the QApplication they run under.
        AppFixture fixture;
        if (!fixture.startServer())
            return 1;
        fixture.startApp();
        if (!fixture.waitForScreen(Screens::HOME))
            return 1;
        rt::Renderer renderer(*fixture.stage);
        renderer.setSize(540, 960);
        (void)renderer.frame();
        // The condition never holds, so only the timeout ends this wait, which lets start-up work
        // settle before the reading.
        waitUntil([] { return false; }, 1000);
        // Taken before the view is made, as it is the base that the later figure is divided by.
        atHome = residentKiB();
        std::printf("home screen, no web view: %ld KiB resident, web engine loaded: %s\n", atHome,
            platform::WebView::engineLoaded() ? "yes" : "no");

        platform::WebView view;
        bool loaded = false;
        view.onLoaded([&](const std::string&, bool) { loaded = true; });
        view.loadHtml("<html><body><h1>Contact</h1><p>Lanvale Congress Centre</p></body></html>");
        view.setViewport(0, 180, 1080, 1740);
        waitUntil([&] { return loaded; }, 30000);
        waitUntil([] { return false; }, 1000);
        long withView = residentKiB();
        std::printf("after one web view has loaded a page: %ld KiB resident (%.1f times), web engine loaded: %s\n",
            withView, static_cast<double>(withView) / static_cast<double>(atHome),
            platform::WebView::engineLoaded() ? "yes" : "no");
        view.dispose();
    }
    return 0;
}
