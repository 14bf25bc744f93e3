#include "host/ProgrammeRow.h"

#include <algorithm>

#include "runtime/Layout.h"
#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"

ProgrammeRow::ProgrammeRow(const std::string& symbol)
{
    rt::Layout::populate(*this, symbol);
    for (const auto& child : children()) {
        if (auto text = std::dynamic_pointer_cast<rt::TextField>(child))
            drawn_.push_back({ text, text->y(), text->height() });
    }
    std::stable_sort(drawn_.begin(), drawn_.end(), [](const Drawn& a, const Drawn& b) { return a.y < b.y; });
}

std::shared_ptr<rt::TextField> ProgrammeRow::field(const std::string& name) const { return child<rt::TextField>(name); }

void ProgrammeRow::setField(const std::string& name, const std::string& text) const { field(name)->setText(text); }

void ProgrammeRow::makeBold(const std::string& name) const
{
    rt::TextFormat bold;
    bold.bold = true;
    field(name)->setTextFormat(bold);
}

void ProgrammeRow::tintBackground(const std::string& name, bool startWithSecond) const
{
    const bool even = (index % 2 == 0) != startWithSecond;
    child(name)->setTint(even ? EVEN_TINT : ODD_TINT);
}

void ProgrammeRow::onTap(std::function<void(const ProgrammeRow&)> handler)
{
    addEventListener(rt::PointerEvent::TAP, [this, handler = std::move(handler)](rt::Event&) { handler(*this); });
}

void ProgrammeRow::placeInColumn() { setY((height() + 20) * index); }

void ProgrammeRow::fitToText(const std::vector<std::string>& stretched)
{
    // Each field moves down by the most that any field drawn higher up has moved and grown;
    // fields drawn side by side on one line (the same y) do not push each other.
    std::vector<double> shift(drawn_.size(), 0);
    double deepest = 0;
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (drawn_[j].y < drawn_[i].y)
                shift[i] = std::max(shift[i], shift[j] + std::max(0.0, drawn_[j].field->height() - drawn_[j].height));
        }
        drawn_[i].field->setY(drawn_[i].y + shift[i]);
        if (drawn_[i].field->visible())
            deepest = std::max(deepest, shift[i] + std::max(0.0, drawn_[i].field->height() - drawn_[i].height));
    }
    if (deepest <= 0)
        return;
    for (const auto& name : stretched)
        stretchDrawing(child(name)->graphics(), deepest);
}

void ProgrammeRow::stretchDrawing(rt::Graphics& graphics, double extra)
{
    // Redrawn taller rather than scaled, so that the rounded corners keep their shape.
    const auto groups = graphics.groups();
    graphics.clear();
    for (const auto& group : groups) {
        graphics.lineStyle(group.lineThickness, group.lineColor, group.lineAlpha);
        if (group.filled)
            graphics.beginFill(group.fillColor, group.fillAlpha);
        for (const auto& f : group.figures) {
            const rt::Rect r { f.rect.x, f.rect.y, f.rect.width, f.rect.height + extra };
            switch (f.kind) {
            case rt::Graphics::Figure::Kind::Rect:
                graphics.drawRect(r.x, r.y, r.width, r.height);
                break;
            case rt::Graphics::Figure::Kind::RoundRect:
                graphics.drawRoundRect(r.x, r.y, r.width, r.height, f.ellipseWidth, f.ellipseHeight);
                break;
            case rt::Graphics::Figure::Kind::Ellipse:
                graphics.drawEllipse(r.x, r.y, r.width, r.height);
                break;
            }
        }
        graphics.endFill();
    }
    graphics.lineStyle(-1);
}
