/*
 * Paints a check box with its indicator centred above a one-line caption, and lets a click
 * anywhere on the widget toggle it. paintEvent fills the background and centres the indicator and
 * caption as one block in the widget's height. It picks the window-text colour by enabled state
 * and draws the caption as plain text, or as a path built from the regular face when hasBoldFace
 * finds no bold style in the resolved family. The focus mark is drawn last, over the whole rect.
 */
#include "compactcheckbox.h"

#include "pushbutton.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tutor {

bool hasBoldFace(const QFont &font)
{
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    // A family counts as having a bold face if any of its styles reports a weight of at least
    // QFont::Bold.
    return std::any_of(styles.begin(), styles.end(),
                       [&](const QString &style) { return QFontDatabase::weight(family, style) >= QFont::Bold; });
}

void CompactCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));

    QStyleOptionButton option;
    initStyleOption(&option);
    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const QFontMetrics metrics = fontMetrics();
    const int gap = 2;
    // The block is the indicator, the gap and one text line. For example, height 41, side 13 and a
    // text height of 16 give (41 - 13 - 2 - 16) / 2 = 5. A widget shorter than the block clamps to
    // 0, so the box stays at the top and the caption is cut off at the bottom.
    const int top = std::max(0, (height() - side - gap - metrics.height()) / 2);

    QStyleOptionButton indicator = option;
    indicator.rect = QRect((width() - side) / 2, top, side, side);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const QRect caption(0, top + side + gap, width(), metrics.height());
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    if (font().bold() && !hasBoldFace(font())) {
        // The regular face's outlines, filled and then traced with a pen about a
        // twelfth of the type size wide: the stems thicken by that much.
        QFont regular = font();
        regular.setBold(false);
        const QFontMetrics regularMetrics(regular);
        const int width = regularMetrics.horizontalAdvance(text());
        QPainterPath path;
        // The baseline sits one ascent below the caption's top, matching the AlignTop placement of
        // the plain-text branch. The x offset centres the regular face's advance, since the path
        // uses that face.
        path.addText(QPointF((caption.width() - width) / 2.0, caption.top() + regularMetrics.ascent()), regular,
                     text());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, ink);
        // The pen never goes below 1 pixel; a 16-pixel face gives 16 / 12 ≈ 1.33.
        painter.strokePath(path, QPen(ink, std::max(1.0, QFontInfo(regular).pixelSize() / 12.0)));
        // Turned off again so the focus mark is drawn without antialiasing.
        painter.setRenderHint(QPainter::Antialiasing, false);
    } else {
        painter.setPen(ink);
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());
    }
    if (hasFocus())
        drawFocusMark(painter, rect(), ink);
}

bool CompactCheckBox::hitButton(const QPoint &pos) const
{
    // Clicks on the caption or margins count too, not only on the indicator.
    return rect().contains(pos);
}

} // namespace tutor
