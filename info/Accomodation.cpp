#include "info/Accomodation.h"

#include "host/Globals.h"
#include "host/RowList.h"
#include "host/ScreenRow.h"
#include "info/Hotel_Comp.h"
#include "platform/UrlOpener.h"
#include "platform/WebView.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

namespace {
// The shipped file holds ten hotels; one that held thousands would make a row, and a text
// layout, for each, so only the first ones get rows and a last row says how many are left out.
constexpr std::size_t MAX_ROWS = 200;
// The snippets' map frames are 600 CSS pixels wide; the map view fits one to its width,
// as a phone fits a page made for a wider screen.
constexpr double MAP_FRAME_WIDTH = 600;
} // namespace

Accomodation::Accomodation() = default;

Accomodation::~Accomodation() = default;

void Accomodation::build()
{
    // A map left open by an earlier visit goes first: there is never more than one.
    closeMap();
    Globals::IFRAME_MC = child("map_mc");
    onTap("back_btn", [this] { leave(row().back); });
    onTap("home_btn", [this] { leave(Screens::HOME); });
    onTap("close_btn", [] { closeMap(); });

    touchList = std::make_unique<RowList>(child<rt::Container>("scroller_mc"), RowList::Options { .gap = 0 });
    touchList->addRows(
        Globals::HOTEL_XMLLIST.value_or(std::vector<platform::XmlElement> {}),
        [this](const platform::XmlElement& record, int) {
            auto hotel_comp = std::make_shared<Hotel_Comp>();
            hotel_comp->setRecord(record);
            wire(*hotel_comp, "call_btn", &Accomodation::onCall);
            wire(*hotel_comp, "email_btn", &Accomodation::onEmail);
            wire(*hotel_comp, "website_btn", &Accomodation::onWebsite);
            wire(*hotel_comp, "name_mc", &Accomodation::onIFrame);
            return hotel_comp;
        },
        MAX_ROWS, notShownRow);
}

void Accomodation::wire(Hotel_Comp& row, const char* control, Action action)
{
    // The action reads the row that holds the tapped control, not the record.
    touchList->wire(
        row, control, [this, action](const ListRow& hotel) { (this->*action)(static_cast<const Hotel_Comp&>(hotel)); });
}

std::shared_ptr<Hotel_Comp> Accomodation::notShownRow(std::size_t count)
{
    auto row = std::make_shared<Hotel_Comp>();
    row->child<rt::Container>("name_mc")
        ->child<rt::TextField>("name_txt")
        ->setText(RowList::notShownText(count, "hotel", "hotels"));
    for (const char* hidden : { "pin_icon", "map_pill", "map_label_txt" })
        row->child<rt::Container>("name_mc")->child(hidden)->setVisible(false);
    for (const char* hidden : { "location_txt", "phone_label_txt", "phone_txt", "email_label_txt", "email_txt",
             "website_label_txt", "website_txt", "call_btn", "email_btn", "website_btn" })
        row->child(hidden)->setVisible(false);
    row->fitToText({ "card_bg" });
    return row;
}

void Accomodation::leave(ScreenId id)
{
    closeMap();
    showScreen(id);
}

void Accomodation::onCall(const Hotel_Comp& row) { platform::UrlOpener::open("tel:" + row.text("phone_txt")); }

void Accomodation::onEmail(const Hotel_Comp& row) { platform::UrlOpener::open("mailto:" + row.text("email_txt")); }

void Accomodation::onWebsite(const Hotel_Comp& row) { platform::UrlOpener::open(row.text("website_txt")); }

void Accomodation::onIFrame(const Hotel_Comp& row)
{
    const std::string snippet = row.text("iframe_txt");
    rt::Log::write("iframe_txt:  " + snippet);
    closeMap();
    Globals::IFRAME_MC->setVisible(true);
    auto view = std::make_shared<platform::WebView>();
    Globals::MAP_WEB_VIEW = view;
    const rt::Rect area = child<rt::Container>("map_mc")->child("map_holder_mc")->stageBounds();
    view->setPageWidth(MAP_FRAME_WIDTH);
    view->setViewport(area.x, area.y, area.width, area.height);
    view->onLoaded([](const std::string&, bool ok) {
        if (ok)
            onComplete(); // a page that failed to load is not reported
    });
    // Only the shipped snippet, as a string: the view is given no address of its own.
    view->loadHtml(mapPage(snippet), "text/html");
}

void Accomodation::onComplete() { rt::Log::write("Map Loaded"); }

std::string Accomodation::mapPage(const std::string& snippet)
{
    // The two blocks opened here are closed after the snippet, so the snippet must close its own
    // tags.
    return "<!DOCTYPE HTML><html><body><div style='width:100%;height:100%;overflow:hidden;max-width:100%;'>"
           "<div id='gmap_canvas' style='width:100%;max-width:100%;'>"
        + snippet + "</div></div></body></html>";
}

bool Accomodation::closeMap()
{
    // Noted before the release, so the result tells whether a map was open when the call came.
    const bool open = Globals::MAP_WEB_VIEW != nullptr;
    Globals::releaseWebView(Globals::MAP_WEB_VIEW);
    // The panel pointer is null until this screen has been built once.
    if (Globals::IFRAME_MC)
        Globals::IFRAME_MC->setVisible(false);
    return open;
}
