#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "host/Globals.h"
#include "platform/Application.h"
#include "platform/UrlOpener.h"
#include "platform/WebView.h"
#include "platform/WebViewHost.h"
#include "runtime/Container.h"
#include "runtime/Window.h"
#include "tests/info_web/HeldPage.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/Wait.h"

// Where the contact screen's page lies on the server.
inline constexpr const char* CONTACT_PAGE = "/map/Morvil_Contact.html";

// The real app offscreen on the local server, at home, with the URL opener recording the
// addresses it is given. Web views are real: each page takes a fraction of a second.
class WebScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::UrlOpener::clearOpened();
        platform::Application::instance().setArchitectureOverride("ARM"); // the back key is the host's
        ASSERT_TRUE(app.startServer());
        host = &app.startApp();
        ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    }

    void TearDown() override
    {
        platform::UrlOpener::clearOpened();
        // Whatever a failed test left open goes before the next test counts views.
        Globals::releaseWebView(Globals::WEBVIEW);
        Globals::releaseWebView(Globals::MAP_WEB_VIEW);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // their widgets go now
    }

    // The contact screen on a server that holds the page until held.answer() is called.
    void showContactHeld()
    {
        ASSERT_TRUE(held.start());
        Globals::SERVER_URL = held.baseUrl();
        host->showScreen(Screens::CONTACT);
        ASSERT_TRUE(waitUntil([&] { return held.hasRequest(std::string("GET ") + CONTACT_PAGE); }, 30000));
    }

    [[nodiscard]] static std::vector<std::string> opened() { return platform::UrlOpener::opened(); }
    [[nodiscard]] static int liveViews() { return platform::WebView::liveCount(); }
    void pressBack() { platform::Application::instance().pressKey("back"); }

    // Taps the named control of this screen until the screen changes; false if it never does.
    [[nodiscard]] bool tapUntilLeft(ScreenId screen, const std::string& control, int timeoutMs = 30000)
    {
        return waitUntil(
            [&] {
                if (host->currentScreen() == screen)
                    app.tap(control);
                return host->currentScreen() != screen;
            },
            timeoutMs);
    }

    // Every object of class T below the container, depth first.
    template <typename T>
    [[nodiscard]] static std::vector<std::shared_ptr<T>> all(const rt::Container& root)
    {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& child : root.children()) {
            if (auto match = std::dynamic_pointer_cast<T>(child))
                out.push_back(match);
            if (auto* c = dynamic_cast<const rt::Container*>(child.get())) {
                auto deeper = all<T>(*c);
                out.insert(out.end(), deeper.begin(), deeper.end());
            }
        }
        return out;
    }

    testsupport::ScopedUrlRecording recording { true };
    AppFixture app;
    Main* host = nullptr;
    HeldPage held;
};

// The same with the app's real window shown (offscreen), the web views placed over it and
// its keys going to the host, so that input can come as a user gives it: Qt's test events
// sent to the window, reaching whichever of its widgets they would reach.
class WindowedWebTest : public WebScreenTest {
protected:
    void SetUp() override
    {
        WebScreenTest::SetUp();
        window = std::make_unique<rt::Window>(*app.stage);
        window->setKeyHook([](const std::string& key) { platform::Application::instance().pressKey(key); });
        platform::WebViewHost::setHost(
            window.get(), [w = window.get()](double x, double y, double width, double height) {
                return w->toWindow({ x, y, width, height });
            });
        window->show();
    }

    void TearDown() override
    {
        WebScreenTest::TearDown();
        platform::WebViewHost::setHost(nullptr, {});
        window.reset();
    }

    std::unique_ptr<rt::Window> window;
};
