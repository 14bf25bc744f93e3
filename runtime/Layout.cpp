/*
 * Turns JSON symbol descriptions into trees of display objects. create() runs the factory
 * registered for a symbol, or else makes a Container or Button and hands it to populate(), which
 * fetches the parsed description and gives it to build(). build() draws the fills, makes, places
 * and adds the children, then links masks; a child of kind "instance" goes back through create(),
 * so symbols nest. The Layout methods share one registry without locking, so calls must not
 * overlap between threads. What the checks here reject is thrown as a LayoutError that names the
 * symbol.
 */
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

// Keys as Latin-1 views: looking a key up makes no string of it.
using namespace Qt::Literals::StringLiterals;

struct Registry {
    std::string directory = Paths::assets() + "/layout";
    // load() hands out pointers into this map. Inserting into a std::map moves no element, so they
    // stay valid while nested symbols are loaded, until setDirectory() clears the cache.
    std::map<std::string, QJsonObject> cache;
    std::map<std::string, Layout::Factory> classes;
    int depth = 0; // symbols being built inside each other
};

// The registry is built on the first call, so a static initializer elsewhere can already register
// a class.
Registry& registry()
{
    static Registry r;
    return r;
}

// Counts guards, not symbols: create() and populate() each hold one, so a symbol that passes
// through both takes two. Sixteen such symbols inside each other reach 32; the create() of the
// seventeenth would make it 33 and throws.
constexpr int MAX_NESTING = 32;

// Guards against a symbol that (through others) holds itself.
struct Nesting {
    explicit Nesting(const std::string& symbol)
    {
        if (++registry().depth > MAX_NESTING) {
            // A constructor that throws gets no destructor call, so the count is taken back here.
            // Otherwise each refused symbol would leave the depth one too high for good.
            --registry().depth;
            throw LayoutError("layout: symbol \"" + symbol + "\" is nested too deep (does it hold itself?)");
        }
    }
    ~Nesting() { --registry().depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// Returns null when the file cannot be opened and throws when its content is no JSON object. A
// miss is not cached, so a file added later is found; a cached symbol is not read again until
// setDirectory().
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
    // A parse error gives a null document, so this one test catches both broken JSON and a valid
    // file with an array at the top.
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
        // The negated range also refuses NaN, for which both comparisons are false.
        if (!(n >= 0 && n <= 4294967295.0))
            throw LayoutError("layout: " + where + ": a colour number is from 0 to 4294967295, not "
                + QString::number(n, 'g', 17).toStdString());
        // The top byte is dropped: 4282079641 (0xFF3B5999) becomes 0x3B5999. Opacity comes from
        // the separate "alpha" keys.
        return static_cast<std::uint32_t>(n) & 0xFFFFFF;
    }
    std::uint32_t c = 0;
    if (!v.isString() || !HtmlText::parseColor(v.toString().toStdString(), c))
        throw LayoutError("layout: " + where + ": a colour is \"#RRGGBB\" or a number");
    return c;
}

// A value that is no array reads as an empty one and fails the length check, while an element that
// is no number counts as 0. Extra numbers are kept, since roundRect has an optional sixth.
std::vector<double> numbers(const QJsonValue& v, size_t least, const std::string& where)
{
    std::vector<double> out;
    for (const auto& n : v.toArray())
        out.push_back(n.toDouble());
    if (out.size() < least)
        throw LayoutError("layout: " + where + ": a figure needs " + std::to_string(least) + " numbers");
    return out;
}

// Each entry of fills opens and ends its own fill. A circle inside a rect therefore cuts a hole
// when both are figures of one entry, but is painted over the rect when it has an entry of its
// own.
void draw(Graphics& g, const QJsonArray& fills, const std::string& where)
{
    for (const auto& item : fills) {
        QJsonObject fill = item.toObject();
        QJsonObject line = fill.value("line"_L1).toObject();
        // The line style outlasts endFill(), so an entry without "line" has to switch off the
        // outline of the entry before it.
        if (!line.isEmpty())
            g.lineStyle(line.value("thickness"_L1).toDouble(1),
                line.contains("color"_L1) ? colourOf(line.value("color"_L1), where) : 0u,
                line.value("alpha"_L1).toDouble(1));
        else
            g.lineStyle(-1);
        if (fill.contains("color"_L1))
            g.beginFill(colourOf(fill.value("color"_L1), where), fill.value("alpha"_L1).toDouble(1));
        for (const auto& f : fill.value("figures"_L1).toArray()) {
            QJsonObject figure = f.toObject();
            if (figure.contains("rect"_L1)) {
                auto n = numbers(figure.value("rect"_L1), 4, where);
                g.drawRect(n[0], n[1], n[2], n[3]);
            } else if (figure.contains("roundRect"_L1)) {
                auto n = numbers(figure.value("roundRect"_L1), 5, where);
                g.drawRoundRect(n[0], n[1], n[2], n[3], n[4], n.size() > 5 ? n[5] : -1);
            } else if (figure.contains("ellipse"_L1)) {
                auto n = numbers(figure.value("ellipse"_L1), 4, where);
                g.drawEllipse(n[0], n[1], n[2], n[3]);
            } else if (figure.contains("circle"_L1)) {
                auto n = numbers(figure.value("circle"_L1), 3, where);
                g.drawCircle(n[0], n[1], n[2]);
            } else {
                throw LayoutError("layout: " + where + ": a figure is rect, roundRect, ellipse or circle");
            }
        }
        g.endFill();
    }
    // Code that draws on the same graphics later, such as a class that populated itself, starts
    // without the last entry's outline.
    g.lineStyle(-1);
}

// Sets just the keys that are present, so an absent key stays unset instead of becoming 0 or
// false.
TextFormat formatOf(const QJsonObject& o, const std::string& where)
{
    TextFormat f;
    if (o.contains("font"_L1))
        f.font = o.value("font"_L1).toString().toStdString();
    if (o.contains("size"_L1))
        f.size = o.value("size"_L1).toDouble();
    if (o.contains("color"_L1))
        f.color = colourOf(o.value("color"_L1), where);
    if (o.contains("bold"_L1))
        f.bold = o.value("bold"_L1).toBool();
    if (o.contains("italic"_L1))
        f.italic = o.value("italic"_L1).toBool();
    if (o.contains("underline"_L1))
        f.underline = o.value("underline"_L1).toBool();
    if (o.contains("align"_L1))
        f.align = TextFormat::alignFromName(o.value("align"_L1).toString().toStdString());
    if (o.contains("leading"_L1))
        f.leading = o.value("leading"_L1).toDouble();
    return f;
}

void fillText(TextField& t, const QJsonObject& o, const std::string& where)
{
    t.setWidth(o.value("width"_L1).toDouble(t.boxWidth()));
    t.setHeight(o.value("height"_L1).toDouble(t.boxHeight()));
    t.setWordWrap(o.value("wordWrap"_L1).toBool(false));
    t.setMultiline(o.value("multiline"_L1).toBool(false));
    t.setSelectable(o.value("selectable"_L1).toBool(false));
    t.setDefaultTextFormat(formatOf(o.value("format"_L1).toObject(), where));
    if (o.contains("textColor"_L1))
        t.setTextColor(colourOf(o.value("textColor"_L1), where));
    t.setAutoSize(TextField::autoSizeFromName(o.value("autoSize"_L1).toString("none").toStdString()));
    // "html" wins when both keys are given; with neither, the text is set to an empty string.
    if (o.contains("html"_L1))
        t.setHtmlText(o.value("html"_L1).toString().toStdString());
    else
        t.setText(o.value("text"_L1).toString().toStdString());
}

// Declared ahead because makeChild() and build() call each other for containers written inline.
void build(Container& target, const QJsonObject& description, const std::string& symbol);

std::shared_ptr<DisplayObject> makeChild(const QJsonObject& o, const std::string& symbol)
{
    std::string name = o.value("name"_L1).toString().toStdString();
    std::string kind = o.value("kind"_L1).toString("container").toStdString();
    std::string where = "symbol \"" + symbol + "\" child \"" + name + "\"";
    std::shared_ptr<DisplayObject> made;
    if (kind == "container" || kind == "button") {
        auto container = kind == "button" ? std::make_shared<Button>() : std::make_shared<Container>();
        // The child's own object serves as the description. No Nesting guard is needed: inline
        // children are finite JSON text, and a loop can arise only through an instance, which
        // create() guards.
        build(*container, o, symbol);
        made = container;
    } else if (kind == "shape") {
        made = std::make_shared<DisplayObject>();
        draw(made->graphics(), o.value("fills"_L1).toArray(), where);
    } else if (kind == "text") {
        auto text = std::make_shared<TextField>();
        fillText(*text, o, where);
        made = text;
    } else if (kind == "picture") {
        try {
            made = Picture::fromAsset(
                o.value("src"_L1).toString().toStdString(), o.value("overview"_L1).toString().toStdString());
        } catch (const LayoutError& e) {
            throw LayoutError("layout: " + where + ": " + e.what());
        }
    } else if (kind == "instance") {
        std::string of = o.value("symbol"_L1).toString().toStdString();
        // Checked before create() so that the message names the child that asks for the symbol,
        // not just the absent symbol.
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
    d.setPosition(o.value("x"_L1).toDouble(0), o.value("y"_L1).toDouble(0));
    if (o.contains("scaleX"_L1))
        d.setScaleX(o.value("scaleX"_L1).toDouble());
    if (o.contains("scaleY"_L1))
        d.setScaleY(o.value("scaleY"_L1).toDouble());
    if (!dynamic_cast<TextField*>(&d)) {
        // Applied after scaleX and once the content is built, so a "width" given along with
        // "scaleX" has the last word on the horizontal scale. The same goes for height.
        if (o.contains("width"_L1))
            d.setWidth(o.value("width"_L1).toDouble());
        if (o.contains("height"_L1))
            d.setHeight(o.value("height"_L1).toDouble());
    }
    // Position, visibility and alpha are set even when their keys are absent. An instance whose
    // class hid itself in its constructor is shown again unless the child says "visible": false.
    // Tint and mouseEnabled keep what the class chose.
    d.setVisible(o.value("visible"_L1).toBool(true));
    d.setAlpha(o.value("alpha"_L1).toDouble(1));
    if (o.contains("tint"_L1))
        d.setTint(colourOf(o.value("tint"_L1), where));
    if (o.contains("mouseEnabled"_L1))
        d.setMouseEnabled(o.value("mouseEnabled"_L1).toBool());
}

// If a child throws, the drawing and the children added before it stay in target; nothing is
// rolled back.
void build(Container& target, const QJsonObject& description, const std::string& symbol)
{
    draw(target.graphics(), description.value("fills"_L1).toArray(), "symbol \"" + symbol + "\"");
    const QJsonArray children = description.value("children"_L1).toArray();
    for (const auto& item : children) {
        QJsonObject o = item.toObject();
        auto child = makeChild(o, symbol);
        placeCommon(*child, o, "symbol \"" + symbol + "\" child \"" + child->name() + "\"");
        target.addChild(child);
    }
    // Masks name siblings, which all exist by now.
    for (const auto& item : children) {
        QJsonObject o = item.toObject();
        if (!o.contains("mask"_L1))
            continue;
        std::string name = o.value("name"_L1).toString().toStdString();
        std::string maskName = o.value("mask"_L1).toString().toStdString();
        auto mask = target.childByName(maskName);
        if (!mask)
            throw LayoutError("layout: symbol \"" + symbol + "\" child \"" + name + "\" is masked by \"" + maskName
                + "\", which the symbol does not have");
        // The masked child is looked up again by name, so it needs a name that no sibling shares.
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
        // A class that called populate() on itself has its symbol already; this names the ones
        // that did not.
        if (made && made->symbol().empty())
            made->setSymbol(symbol);
        return made;
    }
    // Read here just to choose between Button and Container; populate() then gets the same
    // description from the cache.
    const QJsonObject& description = require(symbol);
    std::shared_ptr<Container> made;
    if (description.value("kind"_L1).toString() == "button")
        made = std::make_shared<Button>();
    else
        made = std::make_shared<Container>();
    populate(*made, symbol);
    return made;
}

// Nothing is cleared first, so a second call on the same target adds the drawing and children
// again. The guard matters here too, because a class constructor may call this without going
// through create().
void Layout::populate(Container& target, const std::string& symbol)
{
    Nesting guard(symbol);
    const QJsonObject& description = require(symbol);
    target.setSymbol(symbol);
    build(target, description, symbol);
}

void Layout::registerClass(const std::string& symbol, Factory factory)
{
    // A later registration replaces the earlier one; objects already made are not touched.
    registry().classes[symbol] = std::move(factory);
}

void Layout::unregisterClass(const std::string& symbol) { registry().classes.erase(symbol); }

// A registered class answers without touching the disk. Otherwise the file is parsed and cached
// for the create() that follows, and a malformed one throws instead of giving false.
bool Layout::has(const std::string& symbol) { return registry().classes.count(symbol) > 0 || load(symbol) != nullptr; }

void Layout::setDirectory(const std::string& path)
{
    registry().directory = path;
    // This destroys the descriptions that load() and require() handed out, so the directory must
    // not change while a symbol is being built. Registered classes stay.
    registry().cache.clear();
}

std::string Layout::directory() { return registry().directory; }

} // namespace rt
