#include "placeholder.h"

#include "text.h"

#include <QFontMetrics>
#include <QPainter>

namespace tutor::assets {

namespace {

QColor familyColour(Family f)
{
    switch (f) {
    case Family::WindowIcon: return QColor(0xff, 0xff, 0x00);
    case Family::LetterKey: return QColor(0x9c, 0xa8, 0xc8);
    case Family::ConversionChart: return QColor(0xd8, 0xec, 0xd0);
    case Family::LetterShapeChart: return QColor(0xd0, 0xe0, 0xf4);
    case Family::Legend: return QColor(0xf4, 0xec, 0xc8);
    case Family::Background: return QColor(0x20, 0x20, 0x28);
    case Family::ProductPage: return QColor(0xf8, 0xf8, 0xf8);
    case Family::Lesson1: return QColor(0xc8, 0xd8, 0xff);
    case Family::Lesson2: return QColor(0xe0, 0xd0, 0xf8);
    case Family::Drill: return QColor(0xff, 0xe0, 0xb8);
    case Family::Demonstration: return QColor(0xd8, 0xf4, 0xf0);
    case Family::RadicalTable: return QColor(0xf4, 0xd4, 0xd8);
    }
    // Reached only by a family value outside the listed enumerators.
    return Qt::gray;
}

} // namespace

void paintPlaceholder(QPainter &painter, const Picture &picture, const DrawingFonts &fonts)
{
    const QRect r(0, 0, picture.width, picture.height);
    const QColor field = familyColour(picture.family);
    painter.fillRect(r, field);
    painter.setRenderHint(QPainter::Antialiasing);
    // Ink is chosen by lightness: the dark Background colour (0x20, 0x20, 0x28) gets white ink,
    // and every other family, all light, gets dark grey.
    const QColor ink = field.lightness() < 128 ? QColor(Qt::white) : QColor(0x30, 0x30, 0x30);
    painter.setPen(QPen(ink, 1));
    // Inset by half a pixel so the one-pixel antialiased frame falls on whole pixels inside the
    // rectangle.
    painter.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    // QRect's right() and bottom() are width−1 and height−1, so the +1 carries each diagonal to
    // the outer corner.
    painter.drawLine(QLineF(r.topLeft(), r.bottomRight() + QPointF(1, 1)));
    painter.drawLine(QLineF(QPointF(r.right() + 1, 0), QPointF(0, r.bottom() + 1)));

    const QString name = QString::fromLatin1(picture.name.data(), qsizetype(picture.name.size()));
    const QString size = QString::number(picture.width) + u'\u00d7' + QString::number(picture.height);
    // For a 100×40 picture: min(20, 10) = 10, so the name is 10 pixels high and the size line
    // max(6, 5) = 6.
    const QFont font = fonts.sansFont(std::max(8, std::min(picture.width / 5, picture.height / 4)));
    const QFont small = fonts.sansFont(std::max(6, font.pixelSize() / 2));
    const int labelWidth =
        std::max(QFontMetrics(font).horizontalAdvance(name), QFontMetrics(small).horizontalAdvance(size)) + 8;
    // Clamped to the picture less two pixels so the label stays inside the frame; its height is
    // two lines of the larger font.
    QRect box(0, 0, std::min(labelWidth, picture.width - 2),
              std::min(QFontMetrics(font).height() * 2, picture.height - 2));
    box.moveCenter(r.center());
    painter.fillRect(box, field);
    painter.setFont(font);
    // The name takes the top half of the box and the size the bottom half.
    drawText(painter, box.adjusted(0, 0, 0, -box.height() / 2), Qt::AlignCenter, name);
    painter.setFont(small);
    drawText(painter, box.adjusted(0, box.height() / 2, 0, 0), Qt::AlignCenter, size);
}

} // namespace tutor::assets
