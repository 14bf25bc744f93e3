#include "runtime/Layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

#include "runtime/Button.h"
#include "runtime/HtmlText.h"
#include "runtime/Paths.h"
#include "runtime/Picture.h"
#include "runtime/TextField.h"

namespace rt {

namespace {

struct Registry {
    std::string directory = Paths::assets() + "/layout";
    std::map<std::string, QJsonObject> cache;
    std::map<std::string, Layout::Factory> classes;
    int depth = 0; // symbols being built inside each other
};

Registry& registry()
{
    static Registry r;
    return r;
}

constexpr int MAX_NESTING = 32;

// Guards against a symbol that (through others) holds itself.
struct Nesting {
    explicit Nesting(const std::string& symbol)
    {
        if (++registry().depth > MAX_NESTING) {
            --registry().depth;
            throw LayoutError("layout: symbol \"" + symbol + "\" is nested too deep (does it hold itself?)");
        }
    }
    ~Nesting() { --registry().depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

const QJsonObject* load(const std::string& symbol)
{
    Registry& r = registry();
    if (auto it = r.cache.find(symbol); it != r.cache.end())
        return &it->second;
    QFile file(QString::fromStdString(r.directory + "/" + symbol + ".json"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject())
        throw LayoutError("layout: symbol \"" + symbol + "\": " + file.fileName().toStdString()
            + " is not a JSON object (" + error.errorString().toStdString() + " at " + std::to_string(error.offset)
            + ")");
    return &r.cache.emplace(symbol, doc.object()).first->second;
}

const QJsonObject& require(const std::string& symbol)
{
    const QJsonObject* found = load(symbol);
    if (!found)
        throw LayoutError(
            "layout: no symbol \"" + symbol + "\" (no file " + registry().directory + "/" + symbol + ".json)");
    return *found;
}

std::uint32_t colourOf(const QJsonValue& v, const std::string& where)
{
    if (v.isDouble()) {
        // A number outside the 32-bit range has no colour (and no defined conversion).
        const double n = v.toDouble();
        if (!(n >= 0 && n <= 4294967295.0))
            throw LayoutError("layout: " + where + ": a colour number is from 0 to 4294967295, not "
                + QString::number(n, 'g', 17).toStdString());
        return static_cast<std::uint32_t>(n) & 0xFFFFFF;
    }
    std::uint32_t c = 0;
    if (!v.isString() || !HtmlText::parseColor(v.toString().toStdString(), c))
        throw LayoutError("layout: " + where + ": a colour is \"#RRGGBB\" or a number");
    return c;
}

std::vector<double> numbers(const QJsonValue& v, size_t least, const std::string& where)
{
    std::vector<double> out;
    for (const auto& n : v.toArray())
        out.push_back(n.toDouble());
    if (out.size() < least)
        throw LayoutError("layout: " + where + ": a figure needs " + std::to_string(least) + " numbers");
    return out;
}

void draw(Graphics& g, const QJsonArray& fills, const std::string& where)
{
    for (const auto& item : fills) {
        QJsonObject fill = item.toObject();
        QJsonObject line = fill.value("line").toObject();
        if (!line.isEmpty())
            g.lineStyle(line.value("thickness").toDouble(1),
                line.contains("color") ? colourOf(line.value("color"), where) : 0u, line.value("alpha").toDouble(1));
        else
            g.lineStyle(-1);
        if (fill.contains("color"))
            g.beginFill(colourOf(fill.value("color"), where), fill.value("alpha").toDouble(1));
        for (const auto& f : fill.value("figures").toArray()) {
            QJsonObject figure = f.toObject();
            if (figure.contains("rect")) {
                auto n = numbers(figure.value("rect"), 4, where);
                g.drawRect(n[0], n[1], n[2], n[3]);
            } else if (figure.contains("roundRect")) {
                auto n = numbers(figure.value("roundRect"), 5, where);
                g.drawRoundRect(n[0], n[1], n[2], n[3], n[4], n.size() > 5 ? n[5] : -1);
            } else if (figure.contains("ellipse")) {
                auto n = numbers(figure.value("ellipse"), 4, where);
                g.drawEllipse(n[0], n[1], n[2], n[3]);
            } else if (figure.contains("circle")) {
                auto n = numbers(figure.value("circle"), 3, where);
                g.drawCircle(n[0], n[1], n[2]);
            } else {
                throw LayoutError("layout: " + where + ": a figure is rect, roundRect, ellipse or circle");
            }
        }
        g.endFill();
    }
    g.lineStyle(-1);
}

TextFormat formatOf(const QJsonObject& o, const std::string& where)
{
    TextFormat f;
    if (o.contains("font"))
        f.font = o.value("font").toString().toStdString();
    if (o.contains("size"))
        f.size = o.value("size").toDouble();
    if (o.contains("color"))
        f.color = colourOf(o.value("color"), where);
    if (o.contains("bold"))
        f.bold = o.value("bold").toBool();
    if (o.contains("italic"))
        f.italic = o.value("italic").toBool();
    if (o.contains("underline"))
        f.underline = o.value("underline").toBool();
    if (o.contains("align"))
        f.align = TextFormat::alignFromName(o.value("align").toString().toStdString());
    if (o.contains("leading"))
        f.leading = o.value("leading").toDouble();
    return f;
}

void fillText(TextField& t, const QJsonObject& o, const std::string& where)
{
    t.setWidth(o.value("width").toDouble(t.boxWidth()));
    t.setHeight(o.value("height").toDouble(t.boxHeight()));
    t.setWordWrap(o.value("wordWrap").toBool(false));
    t.setMultiline(o.value("multiline").toBool(false));
    t.setSelectable(o.value("selectable").toBool(false));
    t.setDefaultTextFormat(formatOf(o.value("format").toObject(), where));
    if (o.contains("textColor"))
        t.setTextColor(colourOf(o.value("textColor"), where));
    t.setAutoSize(TextField::autoSizeFromName(o.value("autoSize").toString("none").toStdString()));
    if (o.contains("html"))
        t.setHtmlText(o.value("html").toString().toStdString());
    else
        t.setText(o.value("text").toString().toStdString());
}

void build(Container& target, const QJsonObject& description, const std::string& symbol);

std::shared_ptr<DisplayObject> makeChild(const QJsonObject& o, const std::string& symbol)
{
    std::string name = o.value("name").toString().toStdString();
    std::string kind = o.value("kind").toString("container").toStdString();
    std::string where = "symbol \"" + symbol + "\" child \"" + name + "\"";
    std::shared_ptr<DisplayObject> made;
    if (kind == "container" || kind == "button") {
        auto container = kind == "button" ? std::make_shared<Button>() : std::make_shared<Container>();
        build(*container, o, symbol);
        made = container;
    } else if (kind == "shape") {
        made = std::make_shared<DisplayObject>();
        draw(made->graphics(), o.value("fills").toArray(), where);
    } else if (kind == "text") {
        auto text = std::make_shared<TextField>();
        fillText(*text, o, where);
        made = text;
    } else if (kind == "picture") {
        try {
            made = Picture::fromAsset(o.value("src").toString().toStdString());
        } catch (const LayoutError& e) {
            throw LayoutError("layout: " + where + ": " + e.what());
        }
    } else if (kind == "instance") {
        std::string of = o.value("symbol").toString().toStdString();
        if (!Layout::has(of))
            throw LayoutError(
                "layout: " + where + " is an instance of \"" + of + "\", which has no layout file or class");
        made = Layout::create(of);
    } else {
        throw LayoutError("layout: " + where + " has an unknown kind \"" + kind + "\"");
    }
    made->setName(name);
    return made;
}

// Place, size and look that every kind shares. Width and height scale (a text field takes
// them as its box instead, already set).
void placeCommon(DisplayObject& d, const QJsonObject& o, const std::string& where)
{
    d.setPosition(o.value("x").toDouble(0), o.value("y").toDouble(0));
    if (o.contains("scaleX"))
        d.setScaleX(o.value("scaleX").toDouble());
    if (o.contains("scaleY"))
        d.setScaleY(o.value("scaleY").toDouble());
    if (!dynamic_cast<TextField*>(&d)) {
        if (o.contains("width"))
            d.setWidth(o.value("width").toDouble());
        if (o.contains("height"))
            d.setHeight(o.value("height").toDouble());
    }
    d.setVisible(o.value("visible").toBool(true));
    d.setAlpha(o.value("alpha").toDouble(1));
    if (o.contains("tint"))
        d.setTint(colourOf(o.value("tint"), where));
    if (o.contains("mouseEnabled"))
        d.setMouseEnabled(o.value("mouseEnabled").toBool());
}

void build(Container& target, const QJsonObject& description, const std::string& symbol)
{
    draw(target.graphics(), description.value("fills").toArray(), "symbol \"" + symbol + "\"");
    const QJsonArray children = description.value("children").toArray();
    for (const auto& item : children) {
        QJsonObject o = item.toObject();
        auto child = makeChild(o, symbol);
        placeCommon(*child, o, "symbol \"" + symbol + "\" child \"" + child->name() + "\"");
        target.addChild(child);
    }
    // Masks name siblings, which all exist by now.
    for (const auto& item : children) {
        QJsonObject o = item.toObject();
        if (!o.contains("mask"))
            continue;
        std::string name = o.value("name").toString().toStdString();
        std::string maskName = o.value("mask").toString().toStdString();
        auto mask = target.childByName(maskName);
        if (!mask)
            throw LayoutError("layout: symbol \"" + symbol + "\" child \"" + name + "\" is masked by \"" + maskName
                + "\", which the symbol does not have");
        target.childByName(name)->setMask(mask);
    }
}

} // namespace

std::shared_ptr<DisplayObject> Layout::create(const std::string& symbol)
{
    Nesting guard(symbol);
    Registry& r = registry();
    if (auto it = r.classes.find(symbol); it != r.classes.end()) {
        auto made = it->second();
        if (made && made->symbol().empty())
            made->setSymbol(symbol);
        return made;
    }
    const QJsonObject& description = require(symbol);
    std::shared_ptr<Container> made;
    if (description.value("kind").toString() == "button")
        made = std::make_shared<Button>();
    else
        made = std::make_shared<Container>();
    populate(*made, symbol);
    return made;
}

void Layout::populate(Container& target, const std::string& symbol)
{
    Nesting guard(symbol);
    const QJsonObject& description = require(symbol);
    target.setSymbol(symbol);
    build(target, description, symbol);
}

void Layout::registerClass(const std::string& symbol, Factory factory)
{
    registry().classes[symbol] = std::move(factory);
}

void Layout::unregisterClass(const std::string& symbol) { registry().classes.erase(symbol); }

bool Layout::has(const std::string& symbol) { return registry().classes.count(symbol) > 0 || load(symbol) != nullptr; }

void Layout::setDirectory(const std::string& path)
{
    registry().directory = path;
    registry().cache.clear();
}

std::string Layout::directory() { return registry().directory; }

} // namespace rt
