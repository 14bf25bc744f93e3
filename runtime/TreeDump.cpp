/*
 * Walks a display tree depth first and turns it into indented JSON. toJson describes the root, and
 * describe calls itself for the children of each container, so the nesting of the JSON follows
 * that of the tree. The screen number is added to the root object alone. QJsonObject sorts its
 * keys, so the order of the assignments does not show in the output.
 */
#include "runtime/TreeDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "runtime/Button.h"
#include "runtime/Picture.h"
#include "runtime/TextField.h"

namespace rt {

namespace {

// Drops the bits above the lower 24 and pads with zeros to six digits: 0x1A2B gives "#001A2B".
QString hex(std::uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

// The first cast that matches decides, so a class derived from another one tested here must be
// tested before it.
const char* kindOf(const DisplayObject& o)
{
    if (dynamic_cast<const TextField*>(&o))
        return "text";
    if (dynamic_cast<const Picture*>(&o))
        return "picture";
    if (dynamic_cast<const Button*>(&o))
        return "button";
    if (dynamic_cast<const Container*>(&o))
        return "container";
    return "shape";
}

QJsonObject describe(const DisplayObject& o)
{
    QJsonObject j;
    j["name"] = QString::fromStdString(o.name());
    j["symbol"] = QString::fromStdString(o.symbol());
    j["kind"] = kindOf(o);
    j["x"] = o.x();
    j["y"] = o.y();
    j["width"] = o.width();
    j["height"] = o.height();
    Rect b = o.stageBounds();
    j["bounds"] = QJsonObject { { "x", b.x }, { "y", b.y }, { "width", b.width }, { "height", b.height } };
    j["visible"] = o.visible();
    j["opacity"] = o.alpha();
    j["tint"] = o.tint() ? QJsonValue(hex(*o.tint())) : QJsonValue(QJsonValue::Null);
    if (const auto* t = dynamic_cast<const TextField*>(&o)) {
        TextFormat f = t->textFormat();
        j["text"] = QString::fromStdString(t->text());
        if (!t->htmlText().empty())
            j["html"] = QString::fromStdString(t->htmlText());
        // The format holds what the whole text shares: partly bold text gives false, mixed sizes
        // give a null fontSize.
        j["bold"] = f.bold.value_or(false);
        j["textColor"] = hex(t->textColor());
        j["fontSize"] = f.size ? QJsonValue(*f.size) : QJsonValue(QJsonValue::Null);
        // Only where the text scrolls inside its field.
        if (t->maxScrollY() > 0)
            j["scrollY"] = t->scrollY();
    }
    if (const auto* c = dynamic_cast<const Container*>(&o)) {
        QJsonArray children;
        for (const auto& child : c->children())
            children.append(describe(*child));
        j["children"] = children;
    }
    return j;
}

} // namespace

std::string TreeDump::toJson(const DisplayObject& root, std::optional<int> screen)
{
    QJsonObject j = describe(root);
    j["screen"] = screen ? QJsonValue(*screen) : QJsonValue(QJsonValue::Null);
    return QJsonDocument(j).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace rt
