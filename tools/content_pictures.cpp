// Draws the pictures of the welcome letter and the faculty list into a folder:
//   tool_content_pictures OUT_DIR
// welcome_harbour.png (the harbour of Lanvale with the congress centre), welcome_signature.png,
// welcome_president.png, and faculty/<name>.png, one portrait per member of the faculty.
// The portraits are drawn figures, not likenesses: each gets its own colours and hair from
// its place in the list.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Writes a PNG and reports a failure on stderr, leaving it to the caller to stop. For PNG the
// quality value sets only the compression: a low number such as 9 means a smaller file and slower
// writing, with no loss in the picture.
bool save(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG", 9))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// A new QImage holds undefined pixels, so the fill is needed before painting. It also keeps what
// lies outside the later clip paths transparent, such as the corners around a portrait's circle.
QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The harbour at dusk: sky, hills, the old town's roofs, the congress centre on the quay,
// boats and the water, in a rounded frame.
QImage harbour()
{
    constexpr int W = 1000, H = 420;
    QImage image = canvas(W, H);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, W, H), 24, 24);
    // Holds for everything painted below, which is why the shapes can run to the picture's edges
    // and still end in rounded corners. From here the scene is painted back to front, and the
    // order of the blocks decides what covers what.
    p.setClipPath(frame);

    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(0x3F, 0x41, 0x98));
    sky.setColorAt(0.6, QColor(0x8E, 0x7F, 0xC8));
    sky.setColorAt(1, QColor(0xF2, 0xB8, 0x8A));
    p.fillRect(QRectF(0, 0, W, 300), sky);
    // Fades from a strong yellow to nothing at 160 from the sun's centre. The rectangle filled
    // below is slightly wider than that circle, so no hard edge shows at its sides.
    QRadialGradient glow(QPointF(760, 150), 160);
    glow.setColorAt(0, QColor(0xFE, 0xF2, 0x00, 200));
    glow.setColorAt(1, QColor(0xFE, 0xF2, 0x00, 0));
    p.fillRect(QRectF(590, 0, 340, 310), glow);
    // Turns off outlines for the shapes that follow; without it they would get the painter's
    // default black line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE0, 0x7A));
    p.drawEllipse(QPointF(760, 150), 46, 46);

    // Hills behind the town.
    p.setBrush(QColor(0x5B, 0x4E, 0x8F));
    QPainterPath hills;
    hills.moveTo(0, 250);
    hills.cubicTo(180, 170, 320, 230, 460, 200);
    hills.cubicTo(600, 170, 820, 230, 1000, 190);
    hills.lineTo(1000, 300);
    hills.lineTo(0, 300);
    hills.closeSubpath();
    p.drawPath(hills);

    // The old town: gabled houses on the left.
    const std::array<QColor, 4> walls { QColor(0xC8, 0x48, 0x6B), QColor(0xE8, 0xA3, 0x3D), QColor(0x2A, 0x9D, 0xB8),
        QColor(0x7B, 0xA1, 0x00) };
    for (int i = 0; i < 8; ++i) {
        // The remainder varies the heights without random numbers, so the picture is the same on
        // each run: the first four houses are 70, 107, 104 and 101 high. Walls start at 300 - h
        // and thus all stand on the quay line at 300.
        double x = 10 + i * 52, h = 70 + (i * 37 % 40);
        p.setBrush(walls[i % 4].darker(115));
        p.drawRect(QRectF(x, 300 - h, 48, h));
        QPainterPath roof;
        // The roof sticks out 2 on both sides of the 48 wide wall.
        roof.moveTo(x - 2, 300 - h);
        roof.lineTo(x + 24, 300 - h - 26);
        roof.lineTo(x + 50, 300 - h);
        roof.closeSubpath();
        p.setBrush(QColor(0x3A, 0x2F, 0x5E));
        p.drawPath(roof);
        p.setBrush(QColor(0xFF, 0xE9, 0xA8));
        // The lower window ends 52 below the eaves, which still fits the lowest house of 70.
        for (int row = 0; row < 2; ++row)
            p.drawRect(QRectF(x + 10, 300 - h + 14 + row * 26, 10, 12));
    }

    // The congress centre on the quay: a long low hall with a glass front and a wave roof.
    p.setBrush(QColor(0xF4, 0xF5, 0xFA));
    p.drawRect(QRectF(450, 214, 320, 86));
    QPainterPath roof;
    roof.moveTo(436, 218);
    roof.cubicTo(520, 180, 620, 240, 784, 196);
    roof.lineTo(784, 212);
    // Runs back from right to left below the first curve, so the closed path is a wavy band. It
    // overhangs the hall by 14 at both ends.
    roof.cubicTo(620, 254, 520, 196, 436, 232);
    roof.closeSubpath();
    p.setBrush(QColor(0x2B, 0x2D, 0x6E));
    p.drawPath(roof);
    p.setBrush(QColor(0x9F, 0xD3, 0xE2));
    // Nine panes at a pitch of 34 reach from 462 to 760, inside the hall's 450 to 770.
    for (int i = 0; i < 9; ++i)
        p.drawRect(QRectF(462 + i * 34, 238, 26, 52));
    p.setBrush(QColor(0x7B, 0xA1, 0x00));
    p.drawRect(QRectF(450, 292, 320, 8));

    // The quay and the water with the sun's reflection.
    p.fillRect(QRectF(0, 300, W, 14), QColor(0x4A, 0x4D, 0x6A));
    QLinearGradient sea(0, 314, 0, H);
    sea.setColorAt(0, QColor(0x2A, 0x6F, 0xA8));
    sea.setColorAt(1, QColor(0x1E, 0x3F, 0x78));
    p.fillRect(QRectF(0, 314, W, H - 314), sea);
    p.setBrush(QColor(0xFF, 0xE0, 0x7A, 110));
    // Stripes get 20 wider and start 10 further left as they come nearer, which keeps them centred
    // on 760, below the sun.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(740 - i * 10, 332 + i * 20, 40 + i * 20, 5), 2.5, 2.5);
    // Two sailing boats.
    for (auto [x, s] : { std::array<double, 2> { 220, 1.0 }, { 900, 0.7 } }) {
        // The factor s shrinks the widths and the sail's height around x, while the hull's top and
        // bottom stay at 354 and 368 for both boats.
        p.setBrush(QColor(0xF4, 0xF5, 0xFA));
        QPainterPath sail;
        sail.moveTo(x, 352 - 70 * s);
        sail.lineTo(x, 350);
        sail.lineTo(x + 44 * s, 350);
        sail.closeSubpath();
        p.drawPath(sail);
        p.setBrush(QColor(0xC8, 0x48, 0x6B));
        QPainterPath hull;
        hull.moveTo(x - 34 * s, 354);
        hull.lineTo(x + 56 * s, 354);
        hull.lineTo(x + 42 * s, 368);
        hull.lineTo(x - 22 * s, 368);
        hull.closeSubpath();
        p.drawPath(hull);
    }
    return image;
}

// A flowing hand-written stroke, as signed with a pen.
QImage signature()
{
    QImage image = canvas(360, 110);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(14, 78);
    path.cubicTo(30, 10, 58, 12, 52, 60);
    path.cubicTo(48, 96, 22, 90, 40, 62);
    path.cubicTo(60, 34, 88, 40, 84, 66);
    path.cubicTo(82, 84, 100, 80, 112, 58);
    path.cubicTo(122, 40, 130, 70, 142, 62);
    path.cubicTo(158, 50, 160, 30, 176, 44);
    path.cubicTo(186, 54, 178, 76, 196, 70);
    path.cubicTo(214, 64, 222, 40, 236, 56);
    path.cubicTo(248, 70, 262, 66, 276, 50);
    path.cubicTo(290, 36, 300, 60, 318, 56);
    // Starts a separate stroke, the line under the name; without the move the pen would draw a
    // connection to it.
    path.moveTo(40, 92);
    path.cubicTo(140, 82, 240, 96, 340, 84);
    // The painter has no brush set, so the open curves are stroked and not filled.
    p.setPen(QPen(QColor(0x2B, 0x2D, 0x6E), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    return image;
}

// The choices that tell one portrait from another; lookFor fills them in this order, so its return
// list must follow any change here.
struct Look {
    QColor background, skin, hair, clothes;
    int hairStyle; // 0 short, 1 long, 2 bun, 3 close-cropped
    bool glasses;
};

// Derives a look from the index alone, so the same place in the list gives the same portrait. The
// factors 3, 2 and 5 share no divisor with their table's size, so the tables are walked in full
// but in different orders. Index 1 takes background 1, skin 3, hair 3, clothes 5, long hair and
// glasses. The index must not be negative, as the remainder would then point before a table.
Look lookFor(int index)
{
    const std::array<QColor, 6> backgrounds { QColor(0xE6, 0xE7, 0xF6), QColor(0xEE, 0xF4, 0xDE),
        QColor(0xDF, 0xF1, 0xF6), QColor(0xF1, 0xE8, 0xF7), QColor(0xFC, 0xF1, 0xDE), QColor(0xFB, 0xE4, 0xEA) };
    const std::array<QColor, 5> skins { QColor(0xF2, 0xD0, 0xB1), QColor(0xD9, 0xA6, 0x7E), QColor(0xB5, 0x7E, 0x55),
        QColor(0x8D, 0x5A, 0x3B), QColor(0xE8, 0xBE, 0x9A) };
    const std::array<QColor, 5> hairs { QColor(0x3A, 0x2A, 0x20), QColor(0x1E, 0x1A, 0x18), QColor(0x8A, 0x5A, 0x2E),
        QColor(0xB8, 0xB4, 0xAE), QColor(0x5E, 0x3A, 0x22) };
    const std::array<QColor, 6> clothes { QColor(0x3F, 0x41, 0x98), QColor(0x2B, 0x2D, 0x6E), QColor(0x2A, 0x9D, 0xB8),
        QColor(0x7B, 0xA1, 0x00), QColor(0x8E, 0x5B, 0xB5), QColor(0x5B, 0x6B, 0x8C) };
    return { backgrounds[index % 6], skins[(index * 3) % 5], hairs[(index * 2 + 1) % 5], clothes[(index * 5) % 6],
        index % 4, index % 3 == 1 };
}

// Head and shoulders in a circle, drawn on a 120-unit square and scaled to the size asked.
QImage portrait(int index, int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in the 120-unit square; at size 160 one unit is 1.33 pixels,
    // line widths included.
    p.scale(size / 120.0, size / 120.0);
    const Look look = lookFor(index);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 120, 120));
    p.setClipPath(circle);
    p.fillRect(QRectF(0, 0, 120, 120), look.background);
    p.setPen(Qt::NoPen);

    if (look.hairStyle == 1) { // long hair falls behind the shoulders
        p.setBrush(look.hair);
        p.drawRoundedRect(QRectF(34, 30, 52, 62), 22, 22);
    }
    p.setBrush(look.clothes);
    // Reaches down to 146, beyond the square; the circle cuts it off, so no lower edge of the
    // shoulders shows.
    p.drawRoundedRect(QRectF(16, 86, 88, 60), 34, 34);
    // A slightly darker skin tone sets the neck off from the face. The neck overlaps both the
    // shoulders and the head, which is painted later and covers its upper end.
    p.setBrush(look.skin.darker(108));
    p.drawRect(QRectF(52, 70, 16, 20));
    p.setBrush(Qt::white);
    QPainterPath collar;
    collar.moveTo(48, 88);
    collar.lineTo(60, 100);
    collar.lineTo(72, 88);
    collar.closeSubpath();
    p.drawPath(collar);
    p.setBrush(look.skin);
    p.drawEllipse(QRectF(40, 32, 40, 46));

    p.setBrush(look.hair);
    // Painted after the head so that the hair lies over the forehead, and before the eyes and
    // glasses so that it can't hide them.
    switch (look.hairStyle) {
    case 0: {
        QPainterPath hair;
        hair.moveTo(39, 52);
        hair.cubicTo(36, 24, 84, 22, 81, 52);
        hair.cubicTo(72, 40, 54, 38, 39, 52);
        p.drawPath(hair);
        break;
    }
    case 1:
        // Qt counts these angles in sixteenths of a degree, anticlockwise from the right, so 0 to
        // 180 * 16 is the upper half of the ellipse.
        p.drawChord(QRectF(38, 28, 44, 40), 0, 180 * 16);
        break;
    case 2:
        // The bun goes first, and the cap of hair then covers its lower edge.
        p.drawEllipse(QRectF(50, 18, 20, 18));
        p.drawChord(QRectF(39, 30, 42, 34), 0, 180 * 16);
        break;
    default:
        p.drawChord(QRectF(40, 31, 40, 26), 0, 180 * 16);
        break;
    }
    p.setBrush(QColor(0x2B, 0x2D, 0x6E));
    p.drawEllipse(QPointF(52, 56), 2.2, 2.2);
    p.drawEllipse(QPointF(68, 56), 2.2, 2.2);
    p.setPen(QPen(look.skin.darker(140), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // From 200 degrees over a span of 140 to 340, which is the lower part of the ellipse: a smile.
    p.drawArc(QRectF(53, 60, 14, 9), 200 * 16, 140 * 16);
    // The lenses are centred on the eyes, and the brush is still off, so the eyes stay visible
    // through them. The bridge joins the inner edges, 52 + 6 and 68 - 6.
    if (look.glasses) {
        p.setPen(QPen(QColor(0x2B, 0x2D, 0x6E), 1.6));
        p.drawEllipse(QPointF(52, 56), 6, 5);
        p.drawEllipse(QPointF(68, 56), 6, 5);
        p.drawLine(QPointF(58, 56), QPointF(62, 56));
    }
    return image;
}

// The faculty, in the order of the list; file names are the surnames and first names.
const char* const FACULTY[] = { "priya_kowalski", "ines_moreau", "anika_lindqvist", "ravi_demir", "mateo_petrova",
    "samuel_lindqvist", "lucia_fischer", "leila_osei", "priya_demir", "lucia_kowalski", "freya_nakamura", "elena_sato",
    "marta_nakamura", "hana_fischer" };

} // namespace

// Returns 2 for wrong usage, 1 when a folder or picture can't be written, and 0 when the whole set
// is there.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    // Lets the tool run without a display, but respects a platform the caller has chosen. It has
    // to come before the application object, which reads the variable when it is built.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Creates OUT_DIR too if it is missing, and succeeds when the folders already exist.
    if (!QDir().mkpath(out + "/faculty")) {
        std::fprintf(stderr, "cannot make %s/faculty\n", argv[1]);
        return 1;
    }
    // Stops at the first picture that fails, leaving those already written in place. The president
    // is drawn with index 0 and so has the same look as the first faculty entry, only larger.
    bool ok = save(harbour(), out + "/welcome_harbour.png") && save(signature(), out + "/welcome_signature.png")
        && save(portrait(0, 160), out + "/welcome_president.png");
    // Counts along with FACULTY, so moving a name in the list changes its portrait. After a
    // failure the && skips both the drawing and the increment for the remaining names.
    int index = 0;
    for (const char* name : FACULTY)
        ok = ok && save(portrait(index++, 120), out + "/faculty/" + name + ".png");
    return ok ? 0 : 1;
}
