#include "runtime/Picture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cmath>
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
QSize refuseOversized(const QString& file)
{
    const QSize size = QImageReader(file).size();
    if (size.isValid()
        && (size.width() > MAX_SIDE || size.height() > MAX_SIDE || qint64(size.width()) * size.height() > MAX_PIXELS))
        throw LayoutError("picture: \"" + file.toStdString() + "\" is " + std::to_string(size.width()) + "x"
            + std::to_string(size.height()) + " pixels, more than a picture may have (" + std::to_string(MAX_SIDE)
            + " on a side, " + std::to_string(MAX_PIXELS) + " in all)");
    return size;
}

// Opaque pictures stay in the 32-bit format without alpha, which QPainter draws as fast and
// which spares the conversion (a fifth of the venue map's decoding).
QImage drawable(const QImage& image)
{
    if (image.isNull())
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Decoded asset files, the most recently used first, so that a screen shown again does not
// decode its pictures again: the venue map alone takes a tenth of a second. A picture shares
// its pixels with its entry, so a shown picture holds nothing beyond them. A file whose size
// or time has changed since is read again. They hold at most 30 MB in all (the map is 27 MB),
// the least recently used going first; a file's overview goes once the file itself is kept.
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

// The kept pixels of a file, moved to the front; null when they are not kept or the file has
// changed since.
QImage kept(const QString& file)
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
    return {};
}

void forget(const QString& file)
{
    decodedFiles().remove_if([&](const Decoded& d) { return d.file == file; });
}

QImage decode(const QString& file)
{
    if (QImage image = kept(file); !image.isNull())
        return image;
    const QFileInfo info(file);
    auto& files = decodedFiles();
    QImage image = drawable(QImage(file));
    if (image.isNull() || image.sizeInBytes() > DECODED_BYTES)
        return image;
    files.push_front({ file, info.size(), info.lastModified(), image });
    qsizetype held = 0;
    for (auto it = files.begin(); it != files.end();) {
        if (held + it->image.sizeInBytes() > DECODED_BYTES) {
            it = files.erase(it);
        } else {
            held += it->image.sizeInBytes();
            ++it;
        }
    }
    return image;
}

QString assetFile(const std::string& path)
{
    QString file = QString::fromStdString(path);
    if (QDir::isRelativePath(file))
        file = QString::fromStdString(Paths::assets() + "/") + file;
    return file;
}

QImage decodeOrRefuse(const QString& file)
{
    refuseOversized(file);
    QImage image = decode(file);
    if (image.isNull())
        throw LayoutError("picture: cannot read \"" + file.toStdString() + "\"");
    return image;
}

} // namespace

Picture::Picture() = default;

Picture::Picture(const QImage& image)
    : image_(std::make_unique<QImage>(drawable(image)))
    , width_(image.width())
    , height_(image.height())
{
}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::fromAsset(const std::string& path, const std::string& overview)
{
    const QString file = assetFile(path);
    std::shared_ptr<Picture> picture;
    if (overview.empty()) {
        picture = std::make_shared<Picture>(decodeOrRefuse(file));
    } else {
        // The file is only read later: its header must promise a picture now.
        const QSize size = refuseOversized(file);
        if (!size.isValid() || size.isEmpty())
            throw LayoutError("picture: cannot read \"" + file.toStdString() + "\"");
        picture = std::shared_ptr<Picture>(new Picture());
        // Once the file itself is kept, it stands in for its overview.
        if (QImage image = kept(file); image.size() == size)
            picture->image_ = std::make_unique<QImage>(image);
        else
            picture->overview_ = std::make_unique<QImage>(decodeOrRefuse(assetFile(overview)));
        picture->file_ = file;
        picture->overviewFile_ = assetFile(overview);
        picture->width_ = size.width();
        picture->height_ = size.height();
    }
    picture->source_ = path;
    return picture;
}

bool Picture::decoded() const { return image_ != nullptr; }

int Picture::naturalWidth() const { return width_; }

int Picture::naturalHeight() const { return height_; }

Rect Picture::contentBounds() const { return { 0, 0, static_cast<double>(width_), static_cast<double>(height_) }; }

// Tests the rectangle only, so transparent pixels count as hits too.
bool Picture::hitTestContent(Point local) const { return contentBounds().contains(local); }

void Picture::paintContent(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF natural(0, 0, width_, height_);
    if (!image_) {
        // How many frame pixels one natural pixel covers, along each side.
        const QTransform& t = painter.worldTransform();
        const double shownW = std::hypot(t.m11(), t.m12()) * width_;
        const double shownH = std::hypot(t.m21(), t.m22()) * height_;
        constexpr double rounding = 1e-6;
        if (shownW <= overview_->width() * (1 + rounding) && shownH <= overview_->height() * (1 + rounding)) {
            painter.drawImage(natural, *overview_);
            painter.restore();
            return;
        }
        image_ = std::make_unique<QImage>(decode(file_));
        if (image_->size() != QSize(width_, height_)) {
            // Changed or spoilt since its header was read: the overview goes on standing in.
            image_.reset();
            painter.drawImage(natural, *overview_);
            painter.restore();
            return;
        }
        // The file's pixels serve every zoom from now on, here and on the next showing.
        overview_.reset();
        forget(overviewFile_);
    }
    painter.drawImage(QPointF(0, 0), *image_);
    painter.restore();
}

} // namespace rt
