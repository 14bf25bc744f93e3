/*
 * Shows the renderer's frame in a widget and passes pointer and key input on. The renderer reports
 * dirty rectangles, which schedule repaints, and paintEvent copies those parts of the frame. Mouse
 * and touch positions are converted to layout coordinates before they reach the stage; keys go to
 * the hook by name.
 */
#include "runtime/Window.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include "runtime/Stage.h"

namespace rt {

namespace {
// Mouse events that Qt made up from touches: the touch itself was handled already.
bool fromTouch(const QMouseEvent* event) { return event->source() != Qt::MouseEventNotSynthesized; }
} // namespace

Window::Window(Stage& stage, QWidget* parent)
    : QWidget(parent)
    , stage_(stage)
    , renderer_(stage)
{
    // Qt no longer clears the background, so paintEvent has to cover all of the rectangle it is
    // given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    // A hidden widget gets its resize event only when shown, so the renderer is given its size
    // here.
    renderer_.setSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    renderer_.setDirtyCallback([this](const QRect& r) { update(r); });
}

// The callback captures this, so it is cleared before the widget is torn down.
Window::~Window() { renderer_.setDirtyCallback({}); }

std::string Window::keyName(int qtKey, const QString& text)
{
    switch (qtKey) {
    case Qt::Key_Back:
    case Qt::Key_Escape:
        return "back";
    case Qt::Key_Menu:
        return "menu";
    case Qt::Key_Search:
        return "search";
    default:
        break;
    }
    // Other keys take Qt's name in lower case, so Key_F5 gives "f5"; a key without a name falls
    // back to the text it typed.
    QString name = QKeySequence(qtKey).toString();
    if (name.isEmpty())
        name = text;
    return name.toLower().toStdString();
}

QRect Window::toWindow(Rect r) const
{
    double sx = width() / Stage::WIDTH, sy = height() / Stage::HEIGHT;
    return QRectF(r.x * sx, r.y * sy, r.width * sx, r.height * sy).toRect();
}

// In a window 800 wide, x = 200 maps to a quarter of Stage::WIDTH. A side of zero length gives 0
// instead of dividing by it.
Point Window::toLayout(QPointF p) const
{
    return { width() > 0 ? p.x() * Stage::WIDTH / width() : 0, height() > 0 ? p.y() * Stage::HEIGHT / height() : 0 };
}

QImage Window::grabFrame()
{
    if (isVisible())
        return grab().toImage();
    // Not shown: the renderer's frame is what it would show.
    return renderer_.frame().copy();
}

void Window::paintEvent(QPaintEvent* event)
{
    const QImage& frame = renderer_.frame();
    QPainter painter(this);
    // Source and target rectangle are the same because resizeEvent keeps the frame as large as the
    // widget.
    painter.drawImage(event->rect(), frame, event->rect());
}

void Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    renderer_.setSize(width(), height());
}

void Window::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !fromTouch(event))
        stage_.pointerDown(toLayout(event->position()));
}

void Window::mouseMoveEvent(QMouseEvent* event)
{
    if (!fromTouch(event))
        stage_.pointerMove(toLayout(event->position()));
}

void Window::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !fromTouch(event))
        stage_.pointerUp(toLayout(event->position()));
}

void Window::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    stage_.pointerLeave();
}

void Window::keyPressEvent(QKeyEvent* event)
{
    if (keyHook_)
        keyHook_(keyName(event->key(), event->text()));
    else
        QWidget::keyPressEvent(event);
}

// Follows one finger at a time. While finger_ is set, a second finger's press is ignored, and its
// later moves stay ignored after the first lifts, since only a new press is taken up.
void Window::touch(const QTouchEvent& event)
{
    for (const QEventPoint& point : event.points()) {
        const Point at = toLayout(point.position());
        if (!finger_ && point.state() == QEventPoint::Pressed) {
            finger_ = point.id();
            stage_.pointerDown(at);
        } else if (finger_ == point.id() && point.state() == QEventPoint::Updated) {
            stage_.pointerMove(at);
        } else if (finger_ == point.id() && point.state() == QEventPoint::Released) {
            finger_.reset();
            stage_.pointerUp(at);
        }
    }
}

bool Window::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        touch(*static_cast<QTouchEvent*>(event));
        // Qt sends the updates and the end of a touch only if its begin was accepted.
        event->accept();
        return true;
    case QEvent::TouchCancel:
        if (finger_) {
            finger_.reset();
            stage_.pointerLeave();
        }
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace rt
