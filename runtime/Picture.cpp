/*
 * Keeps a decoded image and presents it to the display tree in local coordinates, one unit per
 * pixel from (0, 0); bounds, hit test and painting all use that unscaled size.
 */
#include "runtime/Picture.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include "runtime/LayoutError.h"
#include "runtime/Paths.h"

namespace rt {

Picture::Picture(const QImage& image)
    : image_(std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)))
{
}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::fromAsset(const std::string& path)
{
    QString file = QString::fromStdString(path);
    if (QDir::isRelativePath(file))
        file = QString::fromStdString(Paths::assets() + "/") + file;
    QImage image(file);
    if (image.isNull())
        throw LayoutError("picture: cannot read \"" + file.toStdString() + "\"");
    auto picture = std::make_shared<Picture>(image);
    // Keeps the path as the caller gave it, not the resolved one; a picture built straight from an
    // image has an empty source.
    picture->source_ = path;
    return picture;
}

int Picture::naturalWidth() const { return image_->width(); }

int Picture::naturalHeight() const { return image_->height(); }

Rect Picture::contentBounds() const
{
    return { 0, 0, static_cast<double>(image_->width()), static_cast<double>(image_->height()) };
}

// Tests the rectangle only, so transparent pixels count as hits too.
bool Picture::hitTestContent(Point local) const { return contentBounds().contains(local); }

void Picture::paintContent(QPainter& painter) const
{
    // Saved and restored so the smoothing hint doesn't carry over to whatever is painted next.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), *image_);
    painter.restore();
}

} // namespace rt
