#pragma once

#include <memory>
#include <string>

#include "host/CodeBuiltText.h"
#include "host/Screen.h"
#include "runtime/TextField.h"

class TouchList;

// A screen of content that ships with the app, shown as the one item of a TouchList (gap 0)
// as large as scroller_mc: either an item drawn in the layout, or scroller_txt holding one
// HTML text built in code. Back and home both lead to the home screen.
class ContentScreen : public Screen {
public:
    using TextStyle = CodeBuiltText::Style;

    // The content is an instance of a drawn item.
    explicit ContentScreen(std::string itemSymbol);
    // The content is this HTML text in a field of this style.
    ContentScreen(const TextStyle& style, std::string html);
    ~ContentScreen() override;
    void build() override;

    [[nodiscard]] const std::shared_ptr<TouchList>& touchList() const { return list_; }
    // The code-built field, or null on a screen of a drawn item.
    [[nodiscard]] const std::shared_ptr<rt::TextField>& textField() const { return field_; }

private:
    [[nodiscard]] std::shared_ptr<rt::DisplayObject> makeText();

    std::string itemSymbol_;
    TextStyle style_ {};
    std::string html_;
    std::shared_ptr<TouchList> list_;
    std::shared_ptr<rt::TextField> field_;
};
