// Draws the venue map of the sample conference, the ground floor of the Lanvale Congress
// Centre with its four halls, into a PNG, and its overview at the viewport's size into a PPM:
//   tool_venue_map OUT.png OVERVIEW.ppm
//
// The plan is laid out in units of a 1040 by 572 grid, the venue screen's viewport, and drawn
// 3.375 times larger: the viewer opens with the whole map in the viewport and three zoom-ins
// of 1.5 reach exactly 3.375, where one picture pixel is one layout pixel, so the map stays
// sharp up to there.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double UNITS_W = 1040;
constexpr double UNITS_H = 572;
constexpr double SCALE = 3.375;

const QColor INK(0x2B, 0x2D, 0x6E);
const QColor WALL(0x4A, 0x4D, 0x6A);
const QColor MUTED(0x6B, 0x6E, 0x8F);

QFont font(double size, int weight = QFont::Normal)
{
    QFont f("Open Sans");
    f.setPixelSize(static_cast<int>(std::lround(size * 4)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

// Text centred in a box, at a size in plan units. The font is made four times larger and the
// painter scaled down by as much, so that glyphs are placed at sub-unit precision.
void label(QPainter& p, const QRectF& box, const QString& text, double size, const QColor& colour,
    int weight = QFont::Normal, int flags = Qt::AlignCenter)
{
    p.save();
    p.scale(0.25, 0.25);
    p.setFont(font(size, weight));
    p.setPen(colour);
    QRectF big(box.x() * 4, box.y() * 4, box.width() * 4, box.height() * 4);
    p.drawText(big, flags | Qt::TextWordWrap, text);
    p.restore();
}

struct Room {
    QRectF box;
    QColor accent;
    QColor fill;
    QString title;
    QString name;
    QString note;
};

// A hall: tinted floor, a coloured band along its top with the hall letter, the name and a note.
void hall(QPainter& p, const Room& r)
{
    p.setPen(QPen(r.accent, 2.2));
    p.setBrush(r.fill);
    p.drawRoundedRect(r.box, 6, 6);
    QRectF band(r.box.x() + 10, r.box.y() + 10, 78, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(r.accent);
    p.drawRoundedRect(band, 14, 14);
    label(p, band, r.title, 15, Qt::white, QFont::Bold);
    double cy = r.box.center().y();
    label(p, QRectF(r.box.x(), cy - 26, r.box.width(), 34), r.name, 22, INK, QFont::Bold);
    label(p, QRectF(r.box.x(), cy + 8, r.box.width(), 22), r.note, 13, MUTED);
}

void tree(QPainter& p, double x, double y, double r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9C, 0xC4, 0x7A));
    p.drawEllipse(QPointF(x, y), r, r);
    p.setBrush(QColor(0xB6, 0xD6, 0x96));
    p.drawEllipse(QPointF(x - r * 0.25, y - r * 0.25), r * 0.55, r * 0.55);
}

void drawSite(QPainter& p)
{
    p.fillRect(QRectF(0, 0, UNITS_W, UNITS_H), QColor(0xF1, 0xF3, 0xEA));
    // The garden east of the building, with its paths and trees.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xDC, 0xEB, 0xCB));
    p.drawRoundedRect(QRectF(772, 14, 256, 500), 14, 14);
    for (auto [x, y, r] : { std::array<double, 3> { 800, 50, 16 }, { 836, 40, 12 }, { 1000, 44, 14 }, { 1002, 110, 11 },
             { 800, 470, 14 }, { 850, 488, 11 }, { 948, 478, 15 }, { 1000, 470, 12 }, { 790, 130, 10 } })
        tree(p, x, y, r);
    // Harbour Road along the south side.
    p.fillRect(QRectF(0, 528, UNITS_W, 44), QColor(0xD9, 0xDB, 0xE3));
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawLine(QPointF(0, 550), QPointF(UNITS_W, 550));
    label(p, QRectF(20, 530, 300, 40), "Harbour Road", 15, MUTED, QFont::DemiBold, Qt::AlignLeft | Qt::AlignVCenter);
    // The tram stop in front of the entrance.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A, 0x9D, 0xB8));
    p.drawRoundedRect(QRectF(560, 534, 150, 32), 16, 16);
    label(p, QRectF(560, 534, 150, 32), "Tram stop 4, 7", 13, Qt::white, QFont::Bold);
}

void drawBuilding(QPainter& p)
{
    // Outer walls with a gap for the main entrance.
    p.setPen(QPen(WALL, 4));
    p.setBrush(QColor(0xFB, 0xFB, 0xFE));
    p.drawRect(QRectF(20, 20, 740, 480));

    hall(p,
        { QRectF(30, 30, 300, 300), QColor(0x3F, 0x41, 0x98), QColor(0xE6, 0xE7, 0xF6), "HALL A", "Auditorium",
            "600 seats  ·  plenary lectures" });
    // The auditorium's stage and its seating in three blocks, drawn over the floor.
    const QColor blue(0x3F, 0x41, 0x98);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3F, 0x41, 0x98, 60));
    p.drawRoundedRect(QRectF(130, 50, 180, 28), 6, 6);
    label(p, QRectF(130, 50, 180, 28), "Stage", 12, blue, QFont::DemiBold);
    p.setBrush(QColor(0x3F, 0x41, 0x98, 45));
    for (int row = 0; row < 5; ++row) {
        double y = 236 + row * 16;
        p.drawRoundedRect(QRectF(50, y, 60, 9), 3, 3);
        p.drawRoundedRect(QRectF(124, y, 112, 9), 3, 3);
        p.drawRoundedRect(QRectF(250, y, 60, 9), 3, 3);
    }

    hall(p,
        { QRectF(340, 30, 205, 170), QColor(0x7B, 0xA1, 0x00), QColor(0xEE, 0xF4, 0xDE), "HALL B", "Lanvale Room",
            "220 seats" });
    hall(p,
        { QRectF(555, 30, 195, 170), QColor(0x2A, 0x9D, 0xB8), QColor(0xDF, 0xF1, 0xF6), "HALL C", "Morvil Suite",
            "180 seats" });

    // Exhibition and posters, with the poster boards.
    QRectF expo(340, 210, 410, 120);
    p.setPen(QPen(QColor(0xE8, 0xA3, 0x3D), 2));
    p.setBrush(QColor(0xFC, 0xF1, 0xDE));
    p.drawRoundedRect(expo, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xA3, 0x3D, 150));
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(362 + i * 48, 226, 30, 8));
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(362 + i * 48, 306, 30, 8));
    label(p, QRectF(340, 240, 410, 34), "Exhibition & posters", 20, INK, QFont::Bold);
    label(p, QRectF(340, 272, 410, 24), "Poster session Thursday 15:30 - 16:30", 13, MUTED);

    // The main foyer and the rooms along it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xF1, 0xF8));
    p.drawRect(QRectF(22, 336, 736, 162));
    p.drawRect(QRectF(350, 496, 100, 8));
    label(p, QRectF(260, 350, 300, 34), "Main foyer", 22, INK, QFont::Bold);

    auto smallRoom = [&](const QRectF& box, const QString& name, const QColor& accent) {
        p.setPen(QPen(accent, 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 5, 5);
        label(p, box.adjusted(4, 4, -4, -4), name, 14, INK, QFont::DemiBold);
    };
    const QColor grey(0x9A, 0x9C, 0xB4);
    smallRoom(QRectF(40, 350, 100, 60), "Cloakroom", grey);
    smallRoom(QRectF(40, 420, 100, 70), "Workshop room", QColor(0x1F, 0x8F, 0x6A));
    smallRoom(QRectF(150, 420, 90, 70), "Speakers' room", grey);
    smallRoom(QRectF(580, 350, 80, 56), "WC", grey);
    smallRoom(QRectF(670, 350, 80, 56), "Lifts & stairs", grey);
    smallRoom(QRectF(600, 420, 150, 70), "Café", QColor(0xE0, 0x6A, 0x3B));

    // The registration desks facing the entrance.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x48, 0x6B));
    p.drawRoundedRect(QRectF(300, 398, 200, 34), 17, 17);
    label(p, QRectF(300, 398, 200, 34), "Registration", 15, Qt::white, QFont::Bold);

    // The entrance, with an arrow in from the road.
    p.setBrush(QColor(0xC8, 0x48, 0x6B));
    QPainterPath arrow;
    arrow.moveTo(400, 452);
    arrow.lineTo(416, 470);
    arrow.lineTo(406, 470);
    arrow.lineTo(406, 520);
    arrow.lineTo(394, 520);
    arrow.lineTo(394, 470);
    arrow.lineTo(384, 470);
    arrow.closeSubpath();
    p.drawPath(arrow);
    label(p, QRectF(250, 500, 130, 26), "Main entrance", 13, INK, QFont::Bold, Qt::AlignRight | Qt::AlignVCenter);
}

void drawPavilion(QPainter& p)
{
    // The glass walkway from the foyer to the pavilion.
    p.setPen(QPen(WALL, 2));
    p.setBrush(QColor(0xE9, 0xF4, 0xF8));
    p.drawRect(QRectF(760, 300, 60, 40));
    hall(p,
        { QRectF(810, 150, 200, 220), QColor(0x8E, 0x5B, 0xB5), QColor(0xF1, 0xE8, 0xF7), "HALL D", "Garden Pavilion",
            "160 seats  ·  lunch from 12:30" });
}

void drawKey(QPainter& p)
{
    // North arrow.
    p.save();
    p.translate(960, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 22, 22);
    QPainterPath needle;
    needle.moveTo(0, -16);
    needle.lineTo(8, 10);
    needle.lineTo(0, 4);
    needle.lineTo(-8, 10);
    needle.closeSubpath();
    p.setBrush(INK);
    p.drawPath(needle);
    p.restore();
    label(p, QRectF(930, 84, 60, 20), "N", 13, INK, QFont::Bold);

    // The title card, with a scale bar.
    QRectF card(822, 400, 196, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x2D, 0x6E));
    p.drawRoundedRect(card, 10, 10);
    label(p, QRectF(834, 408, 180, 26), "Lanvale Congress Centre", 14, Qt::white, QFont::Bold,
        Qt::AlignLeft | Qt::AlignVCenter);
    label(p, QRectF(834, 432, 180, 22), "Ground floor", 13, QColor(0xC9, 0xCB, 0xF0), QFont::Normal,
        Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(834, 470, 50, 6), Qt::white);
    p.fillRect(QRectF(884, 470, 50, 6), QColor(0x7B, 0xA1, 0x00));
    label(p, QRectF(834, 478, 140, 22), "0        10        20 m", 11, QColor(0xC9, 0xCB, 0xF0), QFont::Normal,
        Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png OVERVIEW.ppm\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // 3510 by 1930: the width sets the opening zoom, 1040 / 3510, and 3.375 times that is 1.
    QImage image(static_cast<int>(UNITS_W * SCALE), static_cast<int>(UNITS_H * SCALE), QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(image.width() / UNITS_W, image.height() / UNITS_H);
    drawSite(p);
    drawBuilding(p);
    drawPavilion(p);
    drawKey(p);
    p.end();
    // An indexed palette keeps the file small; the plan has few colours besides its edges.
    QImage out = image;
    if (!out.save(QString::fromLocal8Bit(argv[1]), "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // The map as the viewer shows it at the opening zoom, drawn the way the screen would draw
    // the map itself there, so that the screen can open on it without decoding the map.
    QImage overview(static_cast<int>(UNITS_W), static_cast<int>(UNITS_H), QImage::Format_RGB32);
    QPainter o(&overview);
    o.setRenderHint(QPainter::SmoothPixmapTransform);
    o.scale(UNITS_W / image.width(), UNITS_H / image.height());
    o.drawImage(QPointF(0, 0), out);
    o.end();
    // Raw pixels: Qt reads them five times faster than the same pixels in a PNG.
    if (!overview.save(QString::fromLocal8Bit(argv[2]), "PPM")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
