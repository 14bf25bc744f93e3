#pragma once

#include <QString>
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
    //
    // With an overview (a smaller picture of the same content), only the overview is decoded
    // at first; it is drawn, stretched to the natural size, wherever it has at least as many
    // pixels as the frame shows, and the file itself is decoded the first time a frame shows
    // the picture larger than that.
    [[nodiscard]] static std::shared_ptr<Picture> fromAsset(const std::string& path, const std::string& overview = {});

    [[nodiscard]] int naturalWidth() const;
    [[nodiscard]] int naturalHeight() const;
    [[nodiscard]] const std::string& source() const { return source_; }
    // Whether the file itself has been decoded (always true without an overview, and at once
    // when it is still kept from an earlier showing).
    [[nodiscard]] bool decoded() const;

    [[nodiscard]] Rect contentBounds() const override;
    [[nodiscard]] bool hitTestContent(Point local) const override;
    void paintContent(QPainter& painter) const override;

private:
    Picture();

    // The file's pixels, decoded on first need when an overview stands in for them.
    mutable std::unique_ptr<QImage> image_;
    mutable std::unique_ptr<QImage> overview_;
    QString file_;
    QString overviewFile_;
    int width_ = 0;
    int height_ = 0;
    std::string source_;
};

} // namespace rt
