// Pictures read from files are decoded once and kept: what that must not change.
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/Picture.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

using namespace rt;

namespace {

QRgb shownColour(const std::shared_ptr<Picture>& picture)
{
    auto stage = std::make_shared<Stage>();
    stage->addChild(picture);
    Renderer renderer(*stage);
    return renderer.frame().pixel(1, 1);
}

void writeSquare(const QString& file, QRgb colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(file, "PNG"));
}

} // namespace

TEST(PictureCache, FileChangedOnDiskIsReadAgain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("square.png");
    writeSquare(file, 0xFFFF0000);
    auto first = Picture::fromAsset(file.toStdString());
    EXPECT_EQ(shownColour(first), 0xFFFF0000u);
    EXPECT_EQ(shownColour(Picture::fromAsset(file.toStdString())), 0xFFFF0000u);

    // Likely the same size in bytes: the later time is what tells the files apart.
    writeSquare(file, 0xFF0000FF);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    written.close();
    EXPECT_EQ(shownColour(Picture::fromAsset(file.toStdString())), 0xFF0000FFu);
    // A picture made before keeps what it showed.
    EXPECT_EQ(shownColour(first), 0xFFFF0000u);
}
