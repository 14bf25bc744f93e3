#pragma once

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

#include "host/Main.h"
#include "platform/Settings.h"
#include "runtime/Stage.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ScopedOverride.h"

namespace testsupport {

// The real app on an offscreen stage: fresh Globals, a store in a temporary folder, the
// platform's exit hook recorded instead of quitting, and (when asked) the local server.
//
//   AppFixture app;
//   ASSERT_TRUE(app.startServer());
//   app.startApp();
//   ASSERT_TRUE(app.waitForScreen(Screens::HOME));
//   app.tap("programme_btn");
class AppFixture {
public:
    AppFixture();
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    [[nodiscard]] bool startServer();
    // Starts the server on a copy of the shipped data in which some files (paths relative
    // to the data folder, e.g. "Notification.xml" or "programme.json") hold other text.
    [[nodiscard]] bool startServerWith(const std::map<std::string, std::string>& files);
    [[nodiscard]] LocalServer& server() { return *server_; }

    // Settings pointed at the local server when it runs (else at an address that refuses).
    [[nodiscard]] platform::Settings settings() const;
    // Configures Globals with settings() (or the given ones), adds the host to the stage
    // and runs its start-up.
    Main& startApp();
    Main& startApp(const platform::Settings& settings);

    // Runs the event loop until the host shows that screen.
    [[nodiscard]] bool waitForScreen(ScreenId id, int timeoutMs = 10000);
    // Taps (press and release at its centre) the first shown object of that name or symbol.
    // Fails the current test if there is none.
    void tap(const std::string& name);
    void tapObject(const rt::DisplayObject& object);
    // The first object of that name below the stage, or null.
    [[nodiscard]] std::shared_ptr<rt::DisplayObject> find(const std::string& name) const;

    [[nodiscard]] int exitCount() const { return exits_; }
    [[nodiscard]] const std::string& dataDir() const { return dataDirPath_; }

    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<Main> main;

private:
    std::unique_ptr<LocalServer> server_;
    QTemporaryDir dataDir_;
    QTemporaryDir serverDataDir_;
    std::string dataDirPath_;
    ScopedDataFolder dataFolder_;
    int exits_ = 0;
};

} // namespace testsupport

using testsupport::AppFixture;
