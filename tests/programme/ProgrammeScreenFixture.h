#pragma once

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "host/Globals.h"
#include "host/ListRow.h"
#include "host/Main.h"
#include "host/Screen.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Wait.h"

// The real app on an offscreen stage, its programme feed served by the local server.
class ProgrammeScreens : public testing::Test {
protected:
    static constexpr const char* FEED_REQUEST = "GET /web/morvil2017/api/request.php?type=cme-live";

    // Starts the server with this feed and the app up to the home screen.
    void startWith(const std::string& feed)
    {
        ASSERT_TRUE(app.startServerWith({ { "programme.json", feed } }));
        app.startApp();
        ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    }

    void show(ScreenId id) { app.main->showScreen(id); }
    [[nodiscard]] Screen& screen() const { return *app.main->screen(); }

    // True once the server has answered the feed requests and the app has taken in every
    // answer: no reply of the app's HTTP client is still open.
    [[nodiscard]] bool feedHandled(int requests = 1)
    {
        return waitUntil([&] { return app.server().countRequests(FEED_REQUEST) >= requests && !repliesOpen(); });
    }
    [[nodiscard]] static bool repliesOpen()
    {
        for (auto* manager : QCoreApplication::instance()->findChildren<QNetworkAccessManager*>())
            for (auto* reply : manager->findChildren<QNetworkReply*>())
                if (!reply->isFinished())
                    return true;
        return false;
    }

    // The rows shown below the named holder, in order.
    [[nodiscard]] std::vector<std::shared_ptr<ListRow>> rows(const std::string& holder = {}) const
    {
        std::vector<std::shared_ptr<ListRow>> out;
        auto root = holder.empty() ? std::static_pointer_cast<rt::Container>(app.stage)
                                   : std::dynamic_pointer_cast<rt::Container>(app.stage->findByName(holder));
        if (root)
            collect(*root, out);
        return out;
    }
    [[nodiscard]] static std::string text(const rt::Container& in, const std::string& name)
    {
        auto field = std::dynamic_pointer_cast<rt::TextField>(in.findByName(name));
        return field ? field->text() : "<no " + name + ">";
    }
    [[nodiscard]] static bool bold(const rt::Container& in, const std::string& name)
    {
        auto field = std::dynamic_pointer_cast<rt::TextField>(in.findByName(name));
        return field && field->textFormat().bold.value_or(false);
    }
    [[nodiscard]] static std::uint32_t tint(const rt::Container& row, const std::string& bg)
    {
        return row.child(bg)->tint().value_or(0);
    }
    [[nodiscard]] bool loaderShown() const { return screen().child("loader_mc")->visible(); }

    AppFixture app;
    rt::LogCapture log;

private:
    static void collect(const rt::Container& in, std::vector<std::shared_ptr<ListRow>>& out)
    {
        for (const auto& child : in.children()) {
            if (auto row = std::dynamic_pointer_cast<ListRow>(child))
                out.push_back(row);
            else if (auto c = std::dynamic_pointer_cast<rt::Container>(child))
                collect(*c, out);
        }
    }
};
