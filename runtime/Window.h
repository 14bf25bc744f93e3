#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Geometry.h"
#include "runtime/Renderer.h"

class QTouchEvent;

namespace rt {

class Stage;

// The app's window: the stage stretched to it (x and y scaled independently), mouse and
// touch input mapped back to layout pixels, and key presses handed to a hook by name.
class Window : public QWidget {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    explicit Window(Stage& stage, QWidget* parent = nullptr);
    ~Window() override;

    // Key names: "back" for the hardware back key and for Escape, "menu", "search", and
    // otherwise Qt's name of the key in lower case ("a", "f1", "return").
    using KeyHook = std::function<void(const std::string&)>;
    void setKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
    [[nodiscard]] const KeyHook& keyHook() const { return keyHook_; }
    [[nodiscard]] static std::string keyName(int qtKey, const QString& text = {});

    // Where an area of the layout is shown in the window (to place native views over it).
    [[nodiscard]] QRect toWindow(Rect layoutRect) const;
    [[nodiscard]] Point toLayout(QPointF windowPoint) const;

    // What the window shows now, child widgets included.
    [[nodiscard]] QImage grabFrame();
    Renderer& renderer() { return renderer_; }
    Stage& stage() { return stage_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The first finger down drives the pointer until it is lifted; other fingers are not seen,
    // so a second finger resting on the screen neither moves the pointer nor ends its press.
    void touch(const QTouchEvent& event);

    Stage& stage_;
    Renderer renderer_;
    KeyHook keyHook_;
    std::optional<int> finger_;
};

} // namespace rt
