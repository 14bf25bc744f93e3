/*
 * Writes small JSON layouts into a temporary folder, points Layout at it, and checks the objects
 * built from them and the errors raised for bad ones. The fixture owns the folder and the
 * override; write() puts down one file per symbol, which Layout then finds by that name. The
 * folder, cached files and registered classes belong to Layout rather than to a test's objects, so
 * a test that rewrites a symbol sets the folder again first, and TearDown takes back the class
 * registered here.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/Button.h"
#include "runtime/Layout.h"
#include "runtime/TextField.h"
#include "tests/support/ScopedOverride.h"

using namespace rt;

namespace {

// A layout folder of its own for each test, put back afterwards.
class LayoutTest : public testing::Test {
protected:
    // Runs after the tests that registered nothing too, so unregistering an unknown name has to be
    // harmless.
    void TearDown() override { Layout::unregisterClass("Card"); }
    void write(const std::string& symbol, const char* json)
    {
        // The file name is the symbol name, and the file is closed on return, so its content is on
        // disk before Layout reads it. A failed ASSERT here leaves only this helper, not the
        // calling test.
        QFile file(dir_.filePath(QString::fromStdString(symbol) + ".json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    QTemporaryDir dir_;
    // Must stay below dir_: its initializer reads dir_'s path, and destruction in reverse order
    // ends the override before the folder is deleted.
    testsupport::ScopedLayoutDirectory directory_ { dir_.path().toStdString() };
};

const char* CARD = R"({
  "children": [
    { "name": "back_mc", "kind": "shape", "alpha": 0.5,
      "fills": [ { "color": "#FF0000", "figures": [ { "rect": [0, 0, 400, 200] } ] } ] },
    { "name": "title_txt", "kind": "text", "x": 10, "y": 20, "width": 380,
      "format": { "size": 40, "bold": true, "color": "#3B5999" }, "text": "Title", "autoSize": "left",
      "wordWrap": true },
    { "name": "go_btn", "kind": "button", "x": 300, "y": 150, "visible": false,
      "children": [ { "name": "face_mc", "kind": "shape",
                      "fills": [ { "color": 255, "figures": [ { "circle": [20, 20, 20] } ] } ] } ] }
  ]
})";

} // namespace

TEST_F(LayoutTest, BuildsASymbolWithItsNamedChildren)
{
    write("Card", CARD);
    auto card = Layout::createAs<Container>("Card");
    EXPECT_EQ(card->symbol(), "Card");
    EXPECT_DOUBLE_EQ(card->child("back_mc")->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(card->child("back_mc")->width(), 400);

    auto title = card->child<TextField>("title_txt");
    EXPECT_EQ(title->text(), "Title");
    EXPECT_EQ(title->textFormat().bold, true);
    EXPECT_EQ(title->textColor(), 0x3B5999u);
    EXPECT_DOUBLE_EQ(title->x(), 10);
    EXPECT_DOUBLE_EQ(title->width(), 380);

    // The width is measured although the button is hidden: a circle of radius 20 around (20, 20)
    // spans 0 to 40.
    auto button = card->child<Button>("go_btn");
    EXPECT_FALSE(button->visible());
    EXPECT_FALSE(button->mouseChildren());
    EXPECT_DOUBLE_EQ(button->width(), 40);
}

TEST_F(LayoutTest, MissingChildAndMissingSymbolNameWhatIsMissing)
{
    write("Card", CARD);
    auto card = Layout::createAs<Container>("Card");
    try {
        (void)card->child("date_txt");
        // Reached only if the lookup returns normally; FAIL then ends the test.
        FAIL() << "no error";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("Card"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("date_txt"), std::string::npos) << e.what();
    }
    // back_mc exists but is a shape, so a lookup with the wrong type throws instead of returning
    // null.
    EXPECT_THROW((void)card->child<TextField>("back_mc"), LayoutError) << "a child of another kind";

    // Holder itself is well formed and the unknown symbol sits one level down, so the message has
    // to name both.
    write("Holder", R"({ "children": [ { "name": "slot_mc", "kind": "instance", "symbol": "Nowhere" } ] })");
    try {
        (void)Layout::create("Holder");
        FAIL() << "no error";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("Holder"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)Layout::create("Nowhere"), LayoutError);
}

TEST_F(LayoutTest, RegisteredClassMakesTheSymbolAlsoInsideOthers)
{
    struct Card : Container {
        Card() { Layout::populate(*this, "Card"); }
    };
    write("Card", CARD);
    write("Page", R"({ "children": [ { "name": "card_mc", "kind": "instance", "symbol": "Card", "x": 50 } ] })");
    Layout::registerClass("Card", [] { return std::make_shared<Card>(); });

    auto page = Layout::createAs<Container>("Page");
    // The position comes from Page's entry and the title from Card's own file: both must reach the
    // same object.
    auto card = page->child<Card>("card_mc");
    EXPECT_EQ(card->symbol(), "Card");
    EXPECT_DOUBLE_EQ(card->x(), 50);
    EXPECT_EQ(card->child<TextField>("title_txt")->text(), "Title");
}

TEST_F(LayoutTest, BrokenFilesAreErrorsNotCrashes)
{
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        { "not json", "{ children: " },
        { "unknown kind", R"({ "children": [ { "name": "x", "kind": "spaceship" } ] })" },
        { "short figure", R"({ "fills": [ { "color": "#000000", "figures": [ { "rect": [1, 2] } ] } ] })" },
        { "bad colour", R"({ "fills": [ { "color": "red", "figures": [ { "rect": [0, 0, 1, 1] } ] } ] })" },
        { "holds itself", R"({ "children": [ { "name": "me", "kind": "instance", "symbol": "Broken" } ] })" },
        { "missing mask", R"({ "children": [ { "name": "a", "kind": "container", "mask": "nope" } ] })" },
    };
    for (const auto& c : cases) {
        // The cases share one symbol name, so without this a later turn could be given an earlier
        // turn's content.
        Layout::setDirectory(dir_.path().toStdString()); // drops the cached file
        write("Broken", c.json);
        EXPECT_THROW((void)Layout::create("Broken"), LayoutError) << c.name;
    }
}

TEST_F(LayoutTest, ColourNumberOutsideThirtyTwoBitsIsAnErrorNamingTheSymbol)
{
    struct Case {
        const char* name;
        const char* json;
        bool builds;
    };
    // 4294967295 is 2^32 - 1, the last value accepted, and 4294967296 the first refused. -0.5 must
    // be caught before conversion to an integer, which would cut it to a valid 0.
    const Case cases[] = {
        { "fill -1", R"({ "fills": [ { "color": -1, "figures": [ { "rect": [0, 0, 1, 1] } ] } ] })", false },
        { "fill 2^40", R"({ "fills": [ { "color": 1099511627776, "figures": [ { "rect": [0, 0, 1, 1] } ] } ] })",
            false },
        { "line 2^32", R"({ "fills": [ { "line": { "color": 4294967296 }, "figures": [] } ] })", false },
        { "tint 1e300", R"({ "children": [ { "name": "a", "kind": "container", "tint": 1e300 } ] })", false },
        { "text -0.5", R"({ "children": [ { "name": "t", "kind": "text", "format": { "color": -0.5 } } ] })", false },
        { "largest", R"({ "fills": [ { "color": 4294967295, "figures": [ { "rect": [0, 0, 1, 1] } ] } ] })", true },
        { "zero", R"({ "children": [ { "name": "a", "kind": "container", "tint": 0 } ] })", true },
    };
    for (const auto& c : cases) {
        Layout::setDirectory(dir_.path().toStdString()); // drops the cached file
        write("Colours", c.json);
        try {
            (void)Layout::create("Colours");
            EXPECT_TRUE(c.builds) << c.name;
        } catch (const LayoutError& e) {
            EXPECT_FALSE(c.builds) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("symbol \"Colours\""), std::string::npos) << e.what();
        }
    }
}
