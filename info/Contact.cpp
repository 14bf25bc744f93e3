#include "info/Contact.h"

#include "host/Globals.h"
#include "host/ScreenRow.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "platform/WebView.h"
#include "runtime/TextField.h"

namespace {
const char* const CONTACT_PAGE = "map/Morvil_Contact.html";
}

Contact::Contact() = default;

Contact::~Contact() = default;

void Contact::build()
{
    // A view left over from an earlier visit goes first: there is never more than one.
    releaseView();
    // Only the configured server's page is ever loaded here.
    auto view = std::make_shared<platform::WebView>();
    Globals::WEBVIEW = view;
    const rt::Rect area = child("map_mc")->stageBounds();
    view->setViewport(area.x, area.y, area.width, area.height);
    auto self = weakSelf<Contact>();
    view->onLoaded([self](const std::string&, bool ok) {
        if (!ok)
            return; // a page that did not load keeps the screen waiting
        if (auto s = self.lock(); s && s->onStage())
            s->onComplete();
    });
    view->loadUrl(Globals::SERVER_URL + CONTACT_PAGE);

    // The site link opens the configured root page, whatever the text shows.
    onTap("website_txt", [] { platform::UrlOpener::open(Globals::settings().siteRootUrl); });
    auto email = child<rt::TextField>("email_txt");
    onTap("email_txt", [email = email.get()] { platform::UrlOpener::open("mailto:" + email->text()); });
}

void Contact::onComplete()
{
    // Later pages (links followed inside the contact page) find the buttons wired already.
    if (loaded_)
        return;
    loaded_ = true;
    onTap("back_btn", [this] { leave(row().back); });
    onTap("home_btn", [this] { leave(Screens::HOME); });
}

void Contact::leave(ScreenId id)
{
    showScreen(id);
    releaseView();
}

bool Contact::releaseView()
{
    Globals::releaseWebView(Globals::WEBVIEW);
    return false;
}
