#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <cctype>

#include "runtime/Log.h"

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

// The schemes the screens use.
const std::string ALLOWED[] = { "http", "https", "mailto", "tel" };
// A refused address is named, not copied whole: it may be long or hold anything.
constexpr std::size_t NAMED_LENGTH = 120;

std::string named(const std::string& url)
{
    std::string out = url.substr(0, NAMED_LENGTH);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return url.size() > NAMED_LENGTH ? out + "..." : out;
}
} // namespace

bool UrlOpener::allowed(const std::string& url)
{
    // The scheme as the address spells it, before the first ":", in any case.
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(std::begin(ALLOWED), std::end(ALLOWED), scheme) != std::end(ALLOWED);
}

void UrlOpener::open(const std::string& url)
{
    if (!allowed(url)) {
        rt::Log::write("UrlOpener: refused " + named(url));
        return;
    }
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
