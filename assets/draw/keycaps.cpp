#include "keycaps.h"

#include "colourgroups.h"
#include "text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tutor::assets {

namespace {

// Which corners hold a key's further letters, by their numbers: top left, top right,
// bottom left (0: none).
struct Corners
{
    int topLeft, topRight, bottomLeft;
};

Corners cornersOf(QChar key)
{
    if (key == u'B')
        return {3, 4, 2};
    if (key == u'X')
        return {2, 4, 3};
    if (QStringView(u"LOPRSUWYZ").contains(key))
        return {2, 3, 0};
    return {2, 0, 0};
}

} // namespace

void paintKeyCap(QPainter &p, QChar key, const Alphabet &alphabet, const DrawingFonts &fonts, double corner, int latin)
{
    const KeyColours colours = coloursOf(key);
    p.fillRect(QRect(0, 0, 50, 65), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);

    // The cap seen from slightly above: the body shows as a rim below and to the
    // right of the face, and as a darker band down its left side.
    const QRectF body(1.5, 1.5, 47, 62);
    p.setPen(QPen(QColor(0xC3, 0xC3, 0xC3), 1));
    p.setBrush(colours.rim);
    p.drawRoundedRect(body, 6, 6);

    QPainterPath side;
    side.moveTo(2.5, 6);
    side.quadTo(2.5, 2.5, 6, 2.5);
    side.lineTo(9, 4);
    side.lineTo(9, 54);
    side.lineTo(4, 61);
    side.quadTo(2.5, 59, 2.5, 56);
    side.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colours.side);
    p.drawPath(side);

    const QRectF face(9, 3.5, 36, 51);
    p.setPen(QPen(colours.face.darker(115), 0.8));
    p.setBrush(colours.face);
    p.drawRoundedRect(face, 4, 4);

    const std::vector<const TamloLetter *> letters = alphabet.lettersOf(key);
    if (!letters.empty())
        drawLetter(p, *letters.front(), QRectF(18, 19, 18, 18), Qt::black);
    const Corners corners = cornersOf(key);
    // Each corner letter keeps its corner of the face; a larger one grows inwards.
    corner = std::clamp(corner, 9.0, 12.0);
    const double grow = corner - 9;
    const auto small = [&](int number, QPointF topLeft) {
        if (number > 0 && number <= int(letters.size()))
            drawLetter(p, *letters[std::size_t(number - 1)], QRectF(topLeft, QSizeF(corner, corner)), Qt::black);
    };
    small(corners.topLeft, {12 - grow / 3, 6 - grow / 3});
    small(corners.topRight, {33 - grow * 2 / 3, 6 - grow / 3});
    small(corners.bottomLeft, {12 - grow / 3, 43 - grow * 2 / 3});

    // The Latin letter in the Ming font's thin serif capitals.
    p.setPen(Qt::black);
    latin = std::clamp(latin, 15, 21);
    p.setFont(fonts.mingFont(latin));
    drawText(p, QRectF(43 - latin - 2, 54 - latin, latin + 2, latin), Qt::AlignRight | Qt::AlignBottom, QString(key));
}

} // namespace tutor::assets
