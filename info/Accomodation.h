#pragma once

#include <memory>
#include <string>

#include "host/Screen.h"

class Hotel_Comp;
class RowList;

// Screen 13: the hotels of the shipped hotel list, one Hotel_Comp per record, with call,
// e-mail and web-site actions; a tap on a hotel's name opens the map panel map_mc with the
// hotel's map snippet in a web view. At most one map view exists, and none outlives the screen.
class Accomodation : public Screen {
public:
    Accomodation();
    ~Accomodation() override;
    void build() override;

    // Releases an open map's web view and hides the panel. False when no map was open, so
    // that the back key leads on; it serves the panel's close button and the back key alike.
    static bool closeMap();
    // The page the map view loads: the snippet inside an outer and an inner block.
    [[nodiscard]] static std::string mapPage(const std::string& snippet);

private:
    using Action = void (Accomodation::*)(const Hotel_Comp& row);
    void wire(Hotel_Comp& row, const char* control, Action action);
    [[nodiscard]] static std::shared_ptr<Hotel_Comp> notShownRow(std::size_t count);
    void leave(ScreenId id);

    void onCall(const Hotel_Comp& row);
    void onEmail(const Hotel_Comp& row);
    void onWebsite(const Hotel_Comp& row);
    void onIFrame(const Hotel_Comp& row);
    static void onComplete();

    std::unique_ptr<RowList> touchList;
};
