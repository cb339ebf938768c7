#include "legends.h"

#include "text.h"

#include <QFontMetrics>
#include <QPainter>

namespace tutor::assets {

namespace {

// Chinese text in the Ming face with its Latin words in the sans face: the Ming
// face sets Latin letters on a fixed pitch, which opens gaps inside a word
// ("Taml o"). The Latin face is set a little smaller, to stand as high as the
// Chinese around it, and as crisp or as smooth as the Ming face is on this device.
// Where wrap is set, lines break between Chinese characters, never inside a Latin
// word nor before closing punctuation. Lines are centred or start at the left; the
// whole stands at the top of the box or in its middle.
void drawMixedText(QPainter &p, const QRectF &box, const QString &text, int pixels, Qt::Alignment alignment, bool wrap,
                   const DrawingFonts &fonts)
{
    const QFont ming = fonts.crispMingFont(pixels, p);
    QFont latin = fonts.sansFont(pixels * 7 / 8);
    latin.setHintingPreference(ming.hintingPreference());
    latin.setStyleStrategy(ming.styleStrategy());
    const QFontMetricsF mingMetrics(ming), latinMetrics(latin);
    const auto isLatin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };

    // Runs in one face each; a piece is what a line may not break inside.
    struct Run
    {
        QString text;
        bool latin;
        double width;
    };
    using Piece = std::vector<Run>;
    std::vector<Piece> pieces;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + 1;
        const bool latinRun = isLatin(text.at(i));
        while (latinRun && end < text.size() && isLatin(text.at(end)))
            ++end;
        const QString run = text.mid(i, end - i);
        const Run r{run, latinRun, (latinRun ? latinMetrics : mingMetrics).horizontalAdvance(run)};
        if (!pieces.empty() && QStringLiteral("，。、：；！？）」』").contains(run))
            pieces.back().push_back(r);
        else
            pieces.push_back({r});
        i = end;
    }
    const auto widthOf = [](const Piece &piece) {
        double w = 0;
        for (const Run &r : piece)
            w += r.width;
        return w;
    };

    std::vector<std::vector<Piece>> lines(1);
    double lineWidth = 0;
    for (const Piece &piece : pieces) {
        const double w = widthOf(piece);
        if (wrap && !lines.back().empty() && lineWidth + w > box.width()) {
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back().push_back(piece);
        lineWidth += w;
    }

    const double lineHeight = mingMetrics.height();
    double baseline = (alignment & Qt::AlignVCenter ? box.top() + (box.height() - lineHeight * double(lines.size())) / 2
                                                    : box.top()) +
                      mingMetrics.ascent();
    for (const std::vector<Piece> &line : lines) {
        double width = 0;
        for (const Piece &piece : line)
            width += widthOf(piece);
        double x = alignment & Qt::AlignHCenter ? box.left() + (box.width() - width) / 2 : box.left();
        for (const Piece &piece : line)
            for (const Run &r : piece) {
                p.setFont(r.latin ? latin : ming);
                drawText(p, QPointF(x, baseline), r.text);
                x += r.width;
            }
        baseline += lineHeight;
    }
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
        drawText(p, QPointF(left, 58), label);
        p.setPen(QColor(0xFF, 0x00, 0x00));
        drawText(p, QPointF(indent, 58), QStringLiteral("紅色首碼"));
        p.setPen(QColor(0x00, 0x00, 0xFF));
        drawText(p, QPointF(indent, 80), QStringLiteral("藍色尾碼"));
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
