#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/WebView.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

using platform::WebView;

// The engine must not be in a process until its first web view. This runs in a child
// process of its own (this same binary, filtered to the probe below), where nothing else
// has made a web view yet.
TEST(WebViewTest, EngineIsLoadedOnlyWithTheFirstWebView)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CONF_WEBVIEW_PROBE", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=WebViewProbe.*" });
    ASSERT_TRUE(waitUntil([&] { return child.state() == QProcess::NotRunning; }, 60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

TEST(WebViewProbe, NotLoadedBeforeLoadedAfter)
{
    if (!std::getenv("CONF_WEBVIEW_PROBE"))
        GTEST_SKIP() << "runs as the child process of EngineIsLoadedOnlyWithTheFirstWebView";
    EXPECT_FALSE(WebView::engineLoaded());
    WebView view;
    EXPECT_TRUE(WebView::engineLoaded());
    EXPECT_FALSE(view.isDisposed());
}

TEST(WebViewTest, LoadsHtmlAndUrlsAndReportsEachPage)
{
    LocalServer server;
    ASSERT_TRUE(server.start()) << server.error();
    const int before = WebView::liveCount();
    {
        WebView contact;
        WebView map;
        EXPECT_EQ(WebView::liveCount(), before + 2);
        std::vector<std::string> contactPages;
        int mapPages = 0;
        contact.onLoaded([&](const std::string& url, bool ok) {
            if (ok)
                contactPages.push_back(url);
        });
        map.onLoaded([&](const std::string&, bool ok) { mapPages += ok ? 1 : 0; });
        contact.setViewport(20, 400, 1040, 1200);
        map.setViewport(0, 0, 600, 450);
        contact.loadUrl(server.baseUrl() + "map/Morvil_Contact.html");
        map.loadHtml("<!DOCTYPE HTML><html><body><div id='gmap_canvas'></div></body></html>", "text/html");
        ASSERT_TRUE(waitUntil([&] { return contactPages.size() == 1 && mapPages == 1; }, 60000));
        EXPECT_EQ(contactPages[0], server.baseUrl() + "map/Morvil_Contact.html");

        // A second page (a link followed) is reported too.
        contact.loadUrl(server.baseUrl());
        ASSERT_TRUE(waitUntil([&] { return contactPages.size() == 2; }, 60000));

        contact.clearViewport();
        EXPECT_FALSE(contact.hasViewport());
        contact.dispose();
        EXPECT_TRUE(contact.isDisposed());
        EXPECT_EQ(WebView::liveCount(), before + 1);
        contact.loadUrl(server.baseUrl()); // does nothing once disposed
    }
    EXPECT_EQ(WebView::liveCount(), before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the widgets go now
}
