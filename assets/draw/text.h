#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace tutor::assets {

// Text in the picture's own coordinates, placed exactly as QPainter::drawText
// places it, with the painter's font and pen. Where the painter stretches the
// picture (a chart is shown 2.27 times across and 1.91 down), the glyphs are set
// in a font of the stretched size instead of being drawn small and scaled, so
// that the font engine renders them at the device's resolution, from its cache.
void drawText(QPainter &p, const QRectF &rect, int flags, const QString &text, QRectF *bounding = nullptr);
void drawText(QPainter &p, const QPointF &baseline, const QString &text);

} // namespace tutor::assets
