/*
 * Draws the picture with vector shapes on a transparent square pixmap, back to front: blue tile,
 * red pin with its white hole, yellow stroke.
 */
#include "ui/ProductPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace wq {

QPixmap productPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shapes are placed on a 100 by 100 grid: at size 50, x = 24 lands on pixel 12.
    painter.scale(size / 100.0, size / 100.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(32, 64, 112));
    painter.drawRoundedRect(QRectF(2, 2, 96, 96), 14, 14);

    QPainterPath pin;
    pin.moveTo(50, 88);
    pin.cubicTo(30, 60, 24, 50, 24, 38);
    // From (24, 38) clockwise over the top to (76, 38).
    pin.arcTo(QRectF(24, 12, 52, 52), 180, -180);
    pin.cubicTo(76, 50, 70, 60, 50, 88);
    painter.setBrush(QColor(224, 64, 48));
    painter.drawPath(pin);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(50, 38), 10, 10);

    QPen quill(QColor(255, 215, 90), 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(quill);
    painter.drawLine(QPointF(14, 92), QPointF(40, 70));
    return pixmap;
}

} // namespace wq
