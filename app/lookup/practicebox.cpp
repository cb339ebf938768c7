#include "practicebox.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace tutor {

namespace {

constexpr int kHintPadding = 3; // pixels each side of the hint's text
constexpr int kHintSqueeze = 2; // pixels the hint may be lower than its font to keep off the text

QFont hintFont(const QFont &boxFont)
{
    QFont font = boxFont;
    font.setPointSizeF(boxFont.pointSizeF() * 0.75);
    return font;
}

} // namespace

PracticeBox::PracticeBox(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_hintFont(hintFont(font()))
{}

void PracticeBox::setHint(const QString &hint)
{
    if (hint == m_hint) {
        placeHint();
        return;
    }
    m_hint = hint;
    m_hintSize =
        QSize(QFontMetrics(m_hintFont).horizontalAdvance(m_hint) + 2 * kHintPadding, QFontMetrics(m_hintFont).height());
    viewport()->update(m_hintRect);
    placeHint();
    viewport()->update(m_hintRect);
}

PracticeBox::InView PracticeBox::inView() const
{
    // Block by block from the first in view, line by line within each, as the box
    // paints them. A paragraph may run to many thousand lines: its first line in
    // view, and the cursor's line, are found by halving, where cursorRect() and
    // blockBoundingGeometry() would walk them all or lay the paragraph out again.
    // Only contentOffset() measures a long paragraph whole, as the box's own paint does.
    InView out;
    const QTextCursor cursor = textCursor();
    const int height = viewport()->height();
    QPointF origin = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && origin.y() < height; block = block.next()) {
        const QTextLayout *layout = block.layout();
        const int lines = layout && block.isVisible() ? layout->lineCount() : 0;
        if (lines == 0)
            continue;
        const auto firstLine = [&](auto below) {
            int from = 0;
            for (int to = lines; from < to;) {
                const int middle = (from + to) / 2;
                if (below(layout->lineAt(middle)))
                    from = middle + 1;
                else
                    to = middle;
            }
            return from;
        };
        const auto rectOf = [&](const QTextLine &line) {
            return line.naturalTextRect().translated(origin).toAlignedRect();
        };
        for (int i = firstLine([&](const QTextLine &l) { return rectOf(l).bottom() < 0; });
             i < lines && rectOf(layout->lineAt(i)).top() < height; ++i)
            out.lines << rectOf(layout->lineAt(i));
        if (block == cursor.block()) {
            // The cursor's whole line and a cursor's width after it: where the cursor
            // stands in it would need the paragraph's layout, which Qt makes anew.
            const int at = cursor.position() - block.position();
            const QTextLine line =
                layout->lineAt(std::max(0, firstLine([&](const QTextLine &l) { return l.textStart() <= at; }) - 1));
            out.cursor = rectOf(line).adjusted(0, 0, cursorWidth() + 1, 0);
        }
        const QTextLine last = layout->lineAt(lines - 1);
        origin.ry() += last.y() + last.height();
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
        const QRect area = viewport()->rect();
        const int width = std::min(area.width(), m_hintSize.width());
        const int height = std::min(area.height(), m_hintSize.height());
        const QRect below(area.right() + 1 - width, area.bottom() + 1 - height, width, height);
        const QRect above(below.left(), 0, width, height);
        const InView view = inView();
        QList<QRect> text = view.lines;
        text << view.cursor;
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
            m_hintRect = view.cursor.center().y() >= area.height() / 2 ? above : below;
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
    painter.fillRect(m_hintRect, palette().brush(QPalette::Base));
    painter.setFont(m_hintFont);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect text = m_hintRect.adjusted(kHintPadding, 0, -kHintPadding, 0);
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                     QFontMetrics(m_hintFont).elidedText(m_hint, Qt::ElideRight, text.width()));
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
    viewport()->update();
}

void PracticeBox::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    m_hintFont = hintFont(font());
    const QString hint = std::exchange(m_hint, QString());
    setHint(hint);
}

} // namespace tutor
