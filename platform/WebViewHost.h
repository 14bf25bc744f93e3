#pragma once

#include <QRect>
#include <functional>

class QWidget;

namespace platform {

// What the app's main tells the web views once: the window they are shown over and how a
// rectangle of layout pixels maps to that window's pixels. This header does not pull in
// the web engine.
class WebViewHost {
public:
    using Mapping = std::function<QRect(double x, double y, double width, double height)>;

    // Call before the QApplication is made: the web engine needs shared GL contexts and,
    // when running as root or without a GPU, a few Chromium flags. (The first web view
    // makes up for a main that did not call it.)
    static void prepareApplication();
    // Only the Chromium flags; any time before the first web view.
    static void prepareChromium();

    static void setHost(QWidget* window, Mapping mapping);
    [[nodiscard]] static QWidget* window();
    [[nodiscard]] static QRect map(double x, double y, double width, double height);
};

} // namespace platform
