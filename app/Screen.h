#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ScreenId.h"
#include "runtime/Container.h"

class Main;

// A numbered screen: built from its layout symbol and shown by the screen host. The host
// puts the screen on screen first and then calls build(), so everything build() adds to a
// placed holder is on screen at once (a touch list's init runs before the add returns).
class Screen : public rt::Container {
public:
    explicit Screen(const std::string& symbol);
    ~Screen() override;

    // What a screen does when it is made: wires its controls, reads Globals, starts loads.
    virtual void build() { }

    // The host this screen was shown on.
    [[nodiscard]] Main& host() const;
    void showScreen(ScreenId id) const;

    // Runs the handler on each tap on the named child (looked up by name, depth first).
    void onTap(const std::string& childName, std::function<void()> handler);
    // back_btn leads to backTo, home_btn to the home screen.
    void wireBackAndHome(ScreenId backTo);

private:
    Main* host_ = nullptr;
    friend class Main;
};
