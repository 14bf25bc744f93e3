#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
struct OpenerState {
    bool recording = false;
    std::vector<std::string> opened;
};
OpenerState& state()
{
    static OpenerState s;
    return s;
}
} // namespace

void UrlOpener::open(const std::string& url)
{
    if (state().recording) {
        state().opened.push_back(url);
        return;
    }
    // The outcome is not the app's concern: a missing handler simply opens nothing.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void UrlOpener::setRecording(bool recording) { state().recording = recording; }
bool UrlOpener::recording() { return state().recording; }
const std::vector<std::string>& UrlOpener::opened() { return state().opened; }
void UrlOpener::clearOpened() { state().opened.clear(); }

} // namespace platform
