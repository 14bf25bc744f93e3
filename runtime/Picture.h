#pragma once

#include <memory>
#include <string>

#include "runtime/DisplayObject.h"

class QImage;

namespace rt {

// A bitmap at its natural size; width and height scale it like any object.
class Picture : public DisplayObject {
public:
    explicit Picture(const QImage& image);
    ~Picture() override;

    // A PNG (or any format Qt reads) under the assets folder, e.g. "pictures/logo.png";
    // an absolute path is taken as it is. A file that cannot be read, or whose header gives
    // more than 8192 pixels on a side or 16 Mi pixels in all, is a LayoutError (the larger
    // ones are refused before they are decoded).
    [[nodiscard]] static std::shared_ptr<Picture> fromAsset(const std::string& path);

    [[nodiscard]] int naturalWidth() const;
    [[nodiscard]] int naturalHeight() const;
    [[nodiscard]] const std::string& source() const { return source_; }

    [[nodiscard]] Rect contentBounds() const override;
    [[nodiscard]] bool hitTestContent(Point local) const override;
    void paintContent(QPainter& painter) const override;

private:
    std::unique_ptr<QImage> image_;
    std::string source_;
};

} // namespace rt
