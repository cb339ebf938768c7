#include "legends.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace tutor::assets {

namespace {

// Chinese text in the Ming face with its Latin words in the sans face: the Ming
// face sets Latin letters on a fixed pitch, which opens gaps inside a word
// ("Taml o"). The Latin face is set a little smaller, to stand as high as the
// Chinese around it, and as crisp or as smooth as the Ming face is on this device.
// Wraps within the box's width where wrap is set; lines are centred or start at
// the left, and the whole stands at the top of the box or in its middle.
void drawMixedText(QPainter &p, const QRectF &box, const QString &text, int pixels, Qt::Alignment alignment, bool wrap,
                   const DrawingFonts &fonts)
{
    const QFont ming = fonts.crispMingFont(pixels, p);
    QFont latin = fonts.sansFont(pixels * 7 / 8);
    latin.setHintingPreference(ming.hintingPreference());
    latin.setStyleStrategy(ming.styleStrategy());

    QList<QTextLayout::FormatRange> runs;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && text.at(end).unicode() < 0x80 && text.at(end).isLetterOrNumber())
            ++end;
        if (end > i) {
            QTextCharFormat format;
            format.setFont(latin);
            runs.append({int(i), int(end - i), format});
            i = end;
        } else {
            ++i;
        }
    }

    QTextLayout layout(text, ming, p.device());
    layout.setFormats(runs);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    const double top = alignment & Qt::AlignVCenter ? box.top() + (box.height() - height) / 2 : box.top();
    layout.draw(&p, QPointF(box.left(), top));
}

void frameAndHeading(QPainter &p, const QRect &image, QColor field, const QString &heading, QColor headingInk,
                     QColor rule, const DrawingFonts &fonts)
{
    p.fillRect(image, field);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false); // a crisp one-pixel frame
    p.drawRect(image.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(headingInk);
    drawMixedText(p, QRect(4, 8, image.width() - 8, 18), heading, 15, Qt::AlignCenter, false, fonts);
    p.fillRect(QRect(8, 31, image.width() - 16, 2), rule);
}

} // namespace

void paintLegend(QPainter &p, const Picture &picture, const DrawingFonts &fonts)
{
    const QRect image(0, 0, picture.width, picture.height);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont note = fonts.crispMingFont(13, p);
    const QFontMetrics metrics(note);

    if (picture.name == "S0") {
        frameAndHeading(p, image, QColor(0xFF, 0xDF, 0xFF), QStringLiteral("Brevik轉換表"), QColor(0x80, 0x00, 0xFF),
                        QColor(0x80, 0x80, 0xFF), fonts);
        // The second line stands under the first one's words, not under "註：".
        const QString label = QStringLiteral("註：");
        const int left = 12;
        const int indent = left + metrics.horizontalAdvance(label);
        p.setFont(note);
        p.setPen(Qt::black);
        p.drawText(QPoint(left, 58), label);
        p.setPen(QColor(0xFF, 0x00, 0x00));
        p.drawText(QPoint(indent, 58), QStringLiteral("紅色首碼"));
        p.setPen(QColor(0x00, 0x00, 0xFF));
        p.drawText(QPoint(indent, 80), QStringLiteral("藍色尾碼"));
    } else {
        const QColor blue(0x3F, 0x48, 0xCC);
        frameAndHeading(p, image, QColor(0xE1, 0xF0, 0xFF), QStringLiteral("Tamlo字母學習"), blue,
                        QColor(0x00, 0x40, 0x80), fonts);
        p.setPen(blue);
        drawMixedText(p, QRect(12, 44, picture.width - 22, picture.height - 50),
                      QStringLiteral("註：紅/藍為Tamlo字母代表之字形。"), 13, Qt::AlignLeft | Qt::AlignTop, true,
                      fonts);
    }
}

} // namespace tutor::assets
