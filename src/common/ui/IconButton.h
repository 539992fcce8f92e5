// A push button that draws itself: an icon at a fixed size and the button's
// text beside it, centred together, on a raised frame or, when flat, on a
// light grey face with a thin dark edge. Used for the graph view's arrows.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QSize>

namespace brisvale {

class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    // A button without an icon, not flat.
    explicit IconButton(QWidget* parent = nullptr);

    // The icon to draw and the size to draw it at, in device-independent
    // pixels (the icon is asked for that size at the screen's pixel ratio).
    // A null icon removes it.
    void SetIcon(const QIcon& icon, int width, int height);
    const QIcon& Icon() const { return icon_; }
    QSize IconSize() const { return iconSize_; }

    // Flat buttons have a light grey face and a one-pixel dark edge instead
    // of the style's raised frame. Not flat at first.
    void SetFlat(bool flat);
    bool IsFlat() const { return flat_; }

    QSize sizeHint() const override;

    // The rectangle the content (icon and text) is laid out in: the whole
    // button, one pixel right and down while it is held down.
    QRect ContentRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    QSize iconSize_;
    bool flat_ = false;
};

}  // namespace brisvale
