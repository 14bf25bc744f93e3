/*
 * Keeps one process-wide record of the host window and its pixel mapping, read anew at each call,
 * and puts the Chromium flags in the environment for the web engine.
 */
#include "platform/WebViewHost.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform {

namespace {
struct HostState {
    // Becomes null when the widget is destroyed, so window() then returns null, not a dangling
    // pointer.
    QPointer<QWidget> window;
    WebViewHost::Mapping mapping;
};
HostState& state()
{
    static HostState s;
    return s;
}
} // namespace

void WebViewHost::prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    prepareChromium();
}

void WebViewHost::prepareChromium()
{
    // Chromium refuses to run as root with its sandbox, and there is no GPU to use here.
    if (!std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) {
        // A value already set is kept whole; nothing is added to it.
        std::string flags = "--disable-gpu";
        if (::geteuid() == 0)
            flags += " --no-sandbox";
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    }
}

void WebViewHost::setHost(QWidget* window, Mapping mapping)
{
    state().window = window;
    state().mapping = std::move(mapping);
}

QWidget* WebViewHost::window() { return state().window; }

QRect WebViewHost::map(double x, double y, double width, double height)
{
    if (state().mapping)
        return state().mapping(x, y, width, height);
    // Rounds outward: x 0.5 with width 10 gives 0 to 11.
    return QRectF(x, y, width, height).toAlignedRect();
}

} // namespace platform
