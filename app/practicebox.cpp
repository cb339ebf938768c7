/*
 * Draws a small grey hint in a corner of the plain text box, kept off the text where it can be.
 * placeHint works out the hint's rectangle from the viewport, the hint's font and the rectangles
 * textRects reports. It runs again when the cursor moves, the box is resized or scrolled, or its
 * font changes. paintEvent paints the text first, then the hint over the base colour. When the
 * rectangle moves, the old and new areas are both repainted.
 */
#include "practicebox.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace tutor {

namespace {

constexpr int kHintPadding = 3; // pixels each side of the hint's text
constexpr int kHintSqueeze = 2; // pixels the hint may be lower than its font to keep off the text

QFont hintFont(const QFont &boxFont)
{
    QFont font = boxFont;
    // Three quarters of the box's point size; a 12 pt box gives a 9 pt hint.
    font.setPointSizeF(boxFont.pointSizeF() * 0.75);
    return font;
}

} // namespace

PracticeBox::PracticeBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &PracticeBox::placeHint);
}

void PracticeBox::setHint(const QString &hint)
{
    // An unchanged hint is still placed again, since the text around it may have moved.
    if (hint == m_hint)
        return placeHint();
    m_hint = hint;
    // The old rectangle is repainted before placing and the new one after, as the width follows
    // the hint's text.
    viewport()->update(m_hintRect);
    placeHint();
    viewport()->update(m_hintRect);
}

QList<QRect> PracticeBox::textRects() const
{
    // The cursor comes first, so the hint keeps clear of it even on an empty line.
    QList<QRect> out{cursorRect()};
    const QPointF offset = contentOffset();
    const int height = viewport()->height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        // Blocks are walked from the first visible one and stop at the first that starts below the
        // viewport.
        if (box.top() >= height)
            break;
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            out << layout->lineAt(i).naturalTextRect().translated(box.topLeft()).toAlignedRect();
    }
    return out;
}

void PracticeBox::placeHint()
{
    const QRect was = m_hintRect;
    if (m_hint.isEmpty()) {
        m_hintRect = QRect();
    } else {
        // In the lower right corner, or else the upper, where no text is; a pixel or
        // two lower than the font asks for if that is what it takes. Where text fills
        // both, in the half the cursor is not in.
        const QFontMetrics metrics(hintFont(font()));
        const QRect area = viewport()->rect();
        // For example, a hint 60 px wide with 3 px padding each side takes 66 px, capped at the
        // viewport's width.
        const int width = std::min(area.width(), metrics.horizontalAdvance(m_hint) + 2 * kHintPadding);
        const int height = std::min(area.height(), metrics.height());
        const QRect below(area.right() + 1 - width, area.bottom() + 1 - height, width, height);
        const QRect above(below.left(), 0, width, height);
        const QList<QRect> text = textRects();
        // Each overlapping text rectangle pushes the slot's edge past it. The slot counts only if
        // nothing overlaps afterwards and it is at most kHintSqueeze short. With a 14 px font, 12
        // px passes and 11 px does not.
        const auto free = [&](QRect slot, bool fromBelow) -> std::optional<QRect> {
            for (const QRect &t : text)
                if (t.intersects(slot)) {
                    if (fromBelow)
                        slot.setTop(std::max(slot.top(), t.bottom() + 1));
                    else
                        slot.setBottom(std::min(slot.bottom(), t.top() - 1));
                }
            const bool clear =
                std::none_of(text.begin(), text.end(), [&](const QRect &t) { return t.intersects(slot); });
            return clear && slot.height() >= height - kHintSqueeze ? std::optional(slot) : std::nullopt;
        };
        if (const std::optional<QRect> slot = free(below, true))
            m_hintRect = *slot;
        else if (const std::optional<QRect> slot = free(above, false))
            m_hintRect = *slot;
        else
            m_hintRect = cursorRect().center().y() >= area.height() / 2 ? above : below;
    }
    if (m_hintRect != was) {
        viewport()->update(was);
        viewport()->update(m_hintRect);
    }
}

void PracticeBox::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (m_hint.isEmpty() || !event->rect().intersects(m_hintRect))
        return;
    QPainter painter(viewport());
    // The base fill hides any text under the hint when neither corner was free.
    painter.fillRect(m_hintRect, palette().brush(QPalette::Base));
    const QFont font = hintFont(this->font());
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect text = m_hintRect.adjusted(kHintPadding, 0, -kHintPadding, 0);
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(m_hint, Qt::ElideRight, text.width()));
}

void PracticeBox::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeHint();
}

void PracticeBox::scrollContentsBy(int dx, int dy)
{
    QPlainTextEdit::scrollContentsBy(dx, dy);
    if (m_hint.isEmpty())
        return;
    // The scroll moved the hint's pixels with the text.
    placeHint();
    // The whole viewport is repainted because the scroll copied the hint's old pixels elsewhere.
    viewport()->update();
}

void PracticeBox::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // A new font changes the hint's metrics, and so its size.
    if (event->type() == QEvent::FontChange)
        placeHint();
}

} // namespace tutor
