#include "runtime/Picture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <list>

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

// Decoded asset files, the most recently used first, so that a screen shown again does not
// decode its pictures again: the venue map alone takes a seventh of a second. A picture shares
// its pixels with its entry, so a shown picture holds nothing beyond them. A file whose size
// or time has changed since is read again. They hold at most 30 MB in all (the map is 27 MB),
// the least recently used going first.
constexpr qsizetype DECODED_BYTES = 30'000'000;

struct Decoded {
    QString file;
    qint64 size;
    QDateTime modified;
    QImage image;
};

std::list<Decoded>& decodedFiles()
{
    static std::list<Decoded> files;
    return files;
}

QImage decode(const QString& file)
{
    const QFileInfo info(file);
    auto& files = decodedFiles();
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->file != file)
            continue;
        if (it->size == info.size() && it->modified == info.lastModified()) {
            files.splice(files.begin(), files, it);
            return it->image;
        }
        files.erase(it);
        break;
    }
    QImage image = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.sizeInBytes() > DECODED_BYTES)
        return image;
    files.push_front({ file, info.size(), info.lastModified(), image });
    qsizetype kept = 0;
    for (auto it = files.begin(); it != files.end();) {
        if (kept + it->image.sizeInBytes() > DECODED_BYTES) {
            it = files.erase(it);
        } else {
            kept += it->image.sizeInBytes();
            ++it;
        }
    }
    return image;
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
    QImage image = decode(file);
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
