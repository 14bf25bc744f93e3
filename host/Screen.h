#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/ScreenId.h"
#include "runtime/Container.h"

class Main;
struct ScreenRow;

// A numbered screen, shown by the screen host. The host builds it on the layout symbol of
// its row, puts it on screen and then calls build(), so everything build() adds to a placed
// holder is on screen at once (a touch list's init runs before the add returns).
class Screen : public rt::Container {
public:
    Screen();
    ~Screen() override;

    // What a screen does when it is made: wires its controls, reads Globals, starts loads.
    // By default: back_btn and home_btn, where the screen has a way back.
    virtual void build();

    // The host this screen was shown on, and the row it was shown from.
    [[nodiscard]] Main& host() const;
    [[nodiscard]] const ScreenRow& row() const;
    void showScreen(ScreenId id) const;

    // Runs the handler on each tap on the named child (looked up by name, depth first).
    void onTap(const std::string& childName, std::function<void()> handler);
    // back_btn leads where the screen's row says, home_btn to the home screen.
    void wireBackAndHome();

    // A weak reference for completions that may arrive after the screen was left.
    template <typename T>
    [[nodiscard]] std::weak_ptr<T> weakSelf()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    friend class Main;
    Main* host_ = nullptr;
    const ScreenRow* row_ = nullptr;
};
