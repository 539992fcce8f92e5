// The vertical bar between the detail view's category tree and its document
// list. The user drags it sideways: while the button is held a halftone band
// of the bar's size follows the pointer over the parent, the pointer is kept
// away from the parent's sides, and on release the bar moves there and tells
// its parent, which lays itself out again and applies its own limits.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace brisvale {

class SplitterBar : public QWidget {
    Q_OBJECT
public:
    // How close the pointer may come to either side of the parent while it
    // drags, in pixels.
    static constexpr int kPointerMargin = 122;

    explicit SplitterBar(QWidget* parent = nullptr);
    ~SplitterBar() override;

    // Whether a drag is under way (from the button press to its release or
    // the loss of the mouse).
    bool Dragging() const { return dragging_; }
    // Where the band is drawn now, in the parent's coordinates; empty
    // outside a drag.
    QRect DragRect() const { return dragging_ ? dragRect_ : QRect(); }
    // The band's window while a drag is under way, else null.
    QWidget* Feedback() const { return feedback_; }
    // The screen rectangle the pointer is kept in during a drag: from
    // kPointerMargin pixels right of the parent's left side to as much left
    // of its right side, across the bar's height; empty outside a drag.
    QRect PointerBand() const { return dragging_ ? band_ : QRect(); }

    // Ends a drag without moving the bar: the band goes and the pointer is
    // free. Nothing happens outside a drag.
    void CancelDrag();

signals:
    // A drag ended with the release of the button; the bar has moved.
    void SplitterMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The pointer's position in the bar's coordinates, kept inside the band
    // (and put back there on the screen when it left it).
    QPoint ConfinedPosition(const QPointF& globalPosition);
    // Removes the band and lets the mouse go.
    void EndDrag();

    bool dragging_ = false;
    QPoint lastPoint_;
    QRect dragRect_;
    QRect band_;
    QPointer<QWidget> feedback_;
};

}  // namespace brisvale
