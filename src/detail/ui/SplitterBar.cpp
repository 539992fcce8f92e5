/*
 * Lets the user drag a bar sideways in its parent while a halftone band previews the new place.
 * The press grabs the mouse, sets the pointer's limits and shows the band; moves shift dragRect_
 * by the pointer's travel; the release puts the bar there and emits SplitterMoved. Hiding the bar
 * or losing the focus, the active window or the mouse ends the drag through EndDrag, and the bar
 * stays where it was.
 */
#include "detail/ui/SplitterBar.h"

#include <qdrawutil.h>

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace brisvale {

namespace {

// The drag feedback: the part of the parent under the band with every other
// pixel inverted, as an exclusive-or of a halftone pattern with the screen
// looks. The parent is photographed once, when the drag starts, so the band
// shows what lies under it wherever it goes.
class HalftoneBand : public QWidget {
public:
    // The new child is still hidden while the parent is grabbed, so the band is not in its own
    // background.
    explicit HalftoneBand(QWidget* parent) : QWidget(parent), background_(parent->grab().toImage()) {
        setObjectName(QStringLiteral("SplitterFeedback"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The picture is in device pixels, the widget in logical ones: at a ratio of 1.5 a band 4
        // by 200 at x 100 is cut from column 150 on, 6 by 300 pixels.
        const qreal ratio = background_.devicePixelRatio();
        QImage band((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
        band.setDevicePixelRatio(ratio);
        band.fill(Qt::black);
        {
            QPainter painter(&band);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), background_,
                              QRectF(QPointF(pos()) * ratio, QSizeF(size()) * ratio));
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(rect(), QBrush(Qt::white, Qt::Dense4Pattern));
        }
        QPainter(this).drawImage(rect(), band);
    }

private:
    QImage background_;
};

}  // namespace

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SplitterBar"));
    setCursor(Qt::SplitHCursor);
}

SplitterBar::~SplitterBar() {
    EndDrag();
}

void SplitterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect whole = rect();
    painter.fillRect(whole.adjusted(2, 2, -2, -2), palette().button());
    // An etched edge: a sunken outer line and a raised inner one.
    qDrawShadeRect(&painter, whole, palette(), true, 1, 0);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
    QWidget* parent = parentWidget();
    if (!parent || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    EndDrag();
    grabMouse();
    dragging_ = true;

    const QRect bar(mapToGlobal(QPoint(0, 0)), size());
    const QRect outer(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    const int left = outer.left() + kPointerMargin;
    // Keeps the band at least one pixel wide, as std::clamp needs a lower bound not above the
    // upper: a parent 200 wide at screen x 0 gives left 122 and right 123, not 78.
    const int right = std::max(left + 1, outer.left() + outer.width() - kPointerMargin);
    band_ = QRect(left, bar.top(), right - left, bar.height());

    const QPoint at = ConfinedPosition(event->globalPosition());
    lastPoint_ = at;
    // Centres the band on the pointer: a bar at x 300, 6 wide, pressed at its own x 5, gives 300 +
    // 5 - 3 = 302.
    dragRect_ = geometry().translated(at.x() - width() / 2, 0);

    feedback_ = new HalftoneBand(parent);
    feedback_->setGeometry(dragRect_);
    feedback_->show();
    feedback_->raise();
    QWidget::mousePressEvent(event);
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && mouseGrabber() != this) {
        // Someone else took the mouse in the middle of the drag.
        CancelDrag();
    } else if (dragging_) {
        const QPoint at = ConfinedPosition(event->globalPosition());
        if (at.x() != lastPoint_.x()) {
            dragRect_.translate(at.x() - lastPoint_.x(), 0);
            if (feedback_) feedback_->setGeometry(dragRect_);
            lastPoint_ = at;
        }
    }
    QWidget::mouseMoveEvent(event);
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        const QPoint at = ConfinedPosition(event->globalPosition());
        // The position is relative to the bar, so it is taken before the bar moves. EndDrag leaves
        // dragRect_ as it is, and slots of SplitterMoved already find Dragging() false.
        EndDrag();
        dragRect_.translate(at.x() - lastPoint_.x(), 0);
        setGeometry(dragRect_);
        emit SplitterMoved();
    }
    QWidget::mouseReleaseEvent(event);
}

void SplitterBar::CancelDrag() {
    EndDrag();
}

void SplitterBar::hideEvent(QHideEvent* event) {
    EndDrag();
    QWidget::hideEvent(event);
}

void SplitterBar::focusOutEvent(QFocusEvent* event) {
    EndDrag();
    QWidget::focusOutEvent(event);
}

void SplitterBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) EndDrag();
    QWidget::changeEvent(event);
}

bool SplitterBar::event(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate) EndDrag();
    return QWidget::event(event);
}

QPoint SplitterBar::ConfinedPosition(const QPointF& globalPosition) {
    const QPoint global = globalPosition.toPoint();
    const QPoint confined(std::clamp(global.x(), band_.left(), band_.right()),
                          std::clamp(global.y(), band_.top(), band_.bottom()));
    if (confined != global) QCursor::setPos(confined);
    return mapFromGlobal(confined);
}

void SplitterBar::EndDrag() {
    if (!dragging_) return;
    // Cleared first, so that a nested call from an event raised while the mouse is let go returns
    // at once.
    dragging_ = false;
    if (mouseGrabber() == this) releaseMouse();
    // The band belongs to the parent, which may have deleted it already; the QPointer is then null
    // and the delete does nothing.
    delete feedback_.data();
}

}  // namespace brisvale
