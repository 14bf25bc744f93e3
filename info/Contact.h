#pragma once

#include <memory>
#include <string>

#include "host/Screen.h"

// Screen 4: the contact page of the conference site in a web view over map_mc, with the
// site's address and the secretariat's e-mail address as links. back_btn and home_btn wait
// for the page: until it has loaded, only the hardware back key leaves the screen.
class Contact : public Screen {
public:
    Contact();
    ~Contact() override;
    void build() override;

    // Lets go of the contact web view, if there is one. The back key takes this step on
    // the way out too; it always leads on, so the answer is false.
    static bool releaseView();

private:
    void onComplete();
    void leave(ScreenId id);

    bool loaded_ = false;
};
