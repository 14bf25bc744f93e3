#include "runtime/Picture.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "runtime/LayoutError.h"
#include "runtime/Paths.h"

namespace rt {

namespace {

// Larger pictures are refused before they are decoded: the venue map, the largest shipped,
// has 6.8 million pixels.
constexpr int MAX_SIDE = 8192;
constexpr qint64 MAX_PIXELS = qint64(16) << 20;

// The size that the file's header gives; a LayoutError when it is over the limits.
void refuseOversized(const QString& file)
{
    const QSize size = QImageReader(file).size();
    if (size.isValid()
        && (size.width() > MAX_SIDE || size.height() > MAX_SIDE || qint64(size.width()) * size.height() > MAX_PIXELS))
        throw LayoutError("picture: \"" + file.toStdString() + "\" is " + std::to_string(size.width()) + "x"
            + std::to_string(size.height()) + " pixels, more than a picture may have (" + std::to_string(MAX_SIDE)
            + " on a side, " + std::to_string(MAX_PIXELS) + " in all)");
}

} // namespace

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
    refuseOversized(file);
    QImage image(file);
    if (image.isNull())
        throw LayoutError("picture: cannot read \"" + file.toStdString() + "\"");
    auto picture = std::make_shared<Picture>(image);
    picture->source_ = path;
    return picture;
}

int Picture::naturalWidth() const { return image_->width(); }

int Picture::naturalHeight() const { return image_->height(); }

Rect Picture::contentBounds() const
{
    return { 0, 0, static_cast<double>(image_->width()), static_cast<double>(image_->height()) };
}

bool Picture::hitTestContent(Point local) const { return contentBounds().contains(local); }

void Picture::paintContent(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), *image_);
    painter.restore();
}

} // namespace rt
