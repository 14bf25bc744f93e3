#pragma once

#include <memory>

#include "runtime/ListenerHandle.h"

namespace rt {
class TextField;
} // namespace rt

// Lets the text of a placed field follow a drag inside the field's box, so that a text longer
// than its field can be read to its end while the field stays where it was placed. Once a
// press on the field has begun, its moves and its release are taken wherever they land.
class ScrollingField {
public:
    explicit ScrollingField(const std::shared_ptr<rt::TextField>& field);
    ScrollingField(const ScrollingField&) = delete;
    ScrollingField& operator=(const ScrollingField&) = delete;

private:
    void onDown(double y);
    void onMove(double y);
    void onUp();

    std::weak_ptr<rt::TextField> field_;
    double firstY_ = 0;
    double firstScroll_ = 0;
    rt::ListenerHandle down_, move_, up_, leave_;
};
