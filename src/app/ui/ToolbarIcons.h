// The toolbar's pictures, drawn here rather than shipped as bitmaps, so they
// stay sharp at any screen density.
#pragma once

#include <QIcon>

namespace brisvale {

enum class ToolbarIcon { Import, GraphView, DetailView, NewItem, EditItem, DeleteItem, ShownSeries, Legend };

// The picture at 22 × 17 logical pixels, with sharp variants for screens of
// 1.5, 2 and 3 device pixels per pixel.
QIcon MakeToolbarIcon(ToolbarIcon icon);

}  // namespace brisvale
