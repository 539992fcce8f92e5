/*
 * Paints the toolbar pictures as vector strokes on a canvas of 22 × 17 logical units.
 * MakeToolbarIcon calls Draw once for each of four scales; Draw prepares a transparent pixmap and
 * passes its painter to the function for the wanted picture. Those functions work in logical units
 * and know nothing of the scale. The pictures for a new, edited and deleted item lay their mark
 * over the same sheet of paper.
 */
#include "app/ui/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brisvale {

namespace {

constexpr int kWidth = 22;
constexpr int kHeight = 17;

const QColor kInk(0x30, 0x30, 0x40);
const QColor kBlue(0x1F, 0x5F, 0xBF);
const QColor kGreen(0x1E, 0x9E, 0x3E);
const QColor kRed(0xC8, 0x28, 0x28);
const QColor kGold(0xE8, 0xB0, 0x20);

void DrawImport(QPainter& p) {
    // A database drum and an arrow going into it.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xD8, 0xE4, 0xF4));
    p.drawRect(QRectF(9.5, 4.5, 10, 10));
    p.drawEllipse(QRectF(9.5, 2.5, 10, 4));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: from 180°
    // over another 180° is the lower half of the ellipse, the visible rim of a drum's band.
    p.drawArc(QRectF(9.5, 7.0, 10, 4), 180 * 16, 180 * 16);
    p.drawArc(QRectF(9.5, 10.5, 10, 4), 180 * 16, 180 * 16);
    QPainterPath arrow;
    arrow.moveTo(1, 7);
    arrow.lineTo(5, 7);
    arrow.lineTo(5, 4);
    arrow.lineTo(9.5, 8.5);
    arrow.lineTo(5, 13);
    arrow.lineTo(5, 10);
    arrow.lineTo(1, 10);
    arrow.closeSubpath();
    p.setBrush(kGreen);
    p.setPen(QPen(kGreen.darker(140), 0.8));
    p.drawPath(arrow);
}

void DrawGraph(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    // A pen one unit wide is centred on its line, so a coordinate ending in .5 fills exactly one
    // pixel column or row at scale 1; whole numbers would smear it over two.
    p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 15.5));
    p.drawLine(QPointF(2.5, 15.5), QPointF(20.5, 15.5));
    p.setPen(QPen(kBlue, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{4, 12}, {8, 8}, {12, 10}, {16, 4}, {20, 6}}));
    p.setPen(QPen(kGreen, 1.2, Qt::DotLine));
    p.drawPolyline(QPolygonF({{4, 14}, {8, 12}, {12, 13}, {16, 9}, {20, 11}}));
}

void DrawDetail(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 15, 14));
    for (int row = 0; row < 4; ++row) {
        const double y = 4.5 + row * 3;
        p.setPen(QPen(kBlue, 1.2));
        p.drawLine(QPointF(6, y), QPointF(8, y));
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(10, y), QPointF(16, y));
    }
}

void DrawSheet(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(4.5, 1.5);
    sheet.lineTo(13.5, 1.5);
    sheet.lineTo(16.5, 4.5);
    sheet.lineTo(16.5, 15.5);
    sheet.lineTo(4.5, 15.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
}

void DrawNew(QPainter& p) {
    DrawSheet(p);
    p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(16, 8), QPointF(16, 16));
    p.drawLine(QPointF(12, 12), QPointF(20, 12));
}

void DrawEdit(QPainter& p) {
    DrawSheet(p);
    // The moved and turned axes hold only between save and restore, so the pencil can be described
    // upright around its own origin. The 45° turn is clockwise on screen: the tip at (0, 6) lands
    // near (10.8, 13.2), at the lower left.
    p.save();
    p.translate(15, 9);
    p.rotate(45);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kGold);
    p.drawRect(QRectF(-1.6, -7, 3.2, 10));
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({{-1.6, 3}, {1.6, 3}, {0, 6}}));
    p.restore();
}

void DrawDelete(QPainter& p) {
    DrawSheet(p);
    p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 8), QPointF(19, 15));
    p.drawLine(QPointF(19, 8), QPointF(12, 15));
}

void DrawShownSeries(QPainter& p) {
    const QColor colours[] = {kGreen, kRed, kBlue};
    for (int row = 0; row < 3; ++row) {
        const double y = 2.5 + row * 5;
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, y, 4, 4));
        // The middle box stays without a tick, so the picture shows both states.
        if (row != 1) {
            p.setPen(QPen(kInk, 1.2));
            p.drawPolyline(QPolygonF({{3.2, y + 2}, {4.4, y + 3.2}, {6.2, y + 0.6}}));
        }
        p.setPen(QPen(colours[row], 2));
        p.drawLine(QPointF(9, y + 2), QPointF(20, y + 2));
    }
}

void DrawLegend(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xFA, 0xF6, 0xE8));
    p.drawRect(QRectF(1.5, 1.5, 19, 14));
    const QColor colours[] = {kBlue, kGreen, kRed};
    for (int row = 0; row < 3; ++row) {
        const double y = 4.5 + row * 4;
        p.setPen(Qt::NoPen);
        p.setBrush(colours[row]);
        p.drawRect(QRectF(4, y - 1.5, 4, 3));
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(10, y), QPointF(18, y));
    }
}

QPixmap Draw(ToolbarIcon icon, qreal scale) {
    // The size is in device pixels and must be whole: at scale 1.5 the 17 rows make 25.5, rounded
    // to 26.
    QPixmap pixmap(qRound(kWidth * scale), qRound(kHeight * scale));
    // Set before the painter is created, so that its coordinates are logical units at every scale.
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
        case ToolbarIcon::Import: DrawImport(p); break;
        case ToolbarIcon::GraphView: DrawGraph(p); break;
        case ToolbarIcon::DetailView: DrawDetail(p); break;
        case ToolbarIcon::NewItem: DrawNew(p); break;
        case ToolbarIcon::EditItem: DrawEdit(p); break;
        case ToolbarIcon::DeleteItem: DrawDelete(p); break;
        case ToolbarIcon::ShownSeries: DrawShownSeries(p); break;
        case ToolbarIcon::Legend: DrawLegend(p); break;
    }
    return pixmap;
}

}  // namespace

QIcon MakeToolbarIcon(ToolbarIcon which) {
    QIcon icon;
    // QIcon picks among these pixmaps by the size and pixel ratio it is asked for.
    for (qreal scale : {1.0, 1.5, 2.0, 3.0}) icon.addPixmap(Draw(which, scale));
    return icon;
}

}  // namespace brisvale
