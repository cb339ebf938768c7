#include "passagefield.h"

#include "trainingstyle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace tutor {

using namespace Qt::StringLiterals;
using namespace trainingstyle;
using training::Mark;

namespace {

const QColor kDone(0x6A, 0x6E, 0x78);     // typed right: out of the way
const QColor kSlip(0xFF, 0x5A, 0x5A);     // wrong, missed, extra
const QColor kCursor(0xFF, 0xD2, 0x4A);   // where the next character goes
const QColor kPreedit(0x9E, 0xD0, 0xFF);  // the input method's pre-edit

constexpr qreal kLeft = 24;
constexpr qreal kTitle = 22;   // the title's line
constexpr qreal kPassage = 22; // pixels of the passage's characters
constexpr qreal kTyped = 18;   // of what was typed under them
constexpr qreal kGap = 13;     // between one row's typing and the next row (the extras' labels stand in it)
constexpr qreal kButtons = 226; // the top right, where the view's buttons stand

QString textOf(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

PassageField::PassageField(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"PassageField"_s);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"文章"_s);
}

void PassageField::show(const training::PassageTyping *typing, const QString &title, bool marks)
{
    m_typing = typing;
    m_title = title;
    m_marks = marks;
    if (!typing)
        m_firstRow = 0;
    keepCursorInView();
    update();
    // The input method moves its candidates to where the cursor now is.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

qreal PassageField::cell() const
{
    return kPassage + 4;
}

qreal PassageField::rowHeight() const
{
    return cell() + kTyped + 6 + kGap;
}

int PassageField::cellsPerRow() const
{
    return std::max(1, int((width() - kLeft - 16) / cell()));
}

int PassageField::rowsInView() const
{
    return std::max(1, int((height() - kTitle) / rowHeight()));
}

QRectF PassageField::cellRect(int place) const
{
    const int perRow = cellsPerRow();
    const int row = place / perRow - m_firstRow;
    return QRectF(kLeft + (place % perRow) * cell(), kTitle + row * rowHeight(), cell(), cell());
}

void PassageField::keepCursorInView()
{
    if (!m_typing)
        return;
    // The cursor's row second from the top where it can be: the row typed last
    // stays in view above it.
    const int row = m_typing->cursor() / cellsPerRow();
    const int rows = int((m_typing->shown().size() + std::size_t(cellsPerRow()) - 1) / std::size_t(cellsPerRow()));
    m_firstRow = std::clamp(row - 1, 0, std::max(0, rows - rowsInView()));
}

QRect PassageField::cursorRect() const
{
    if (!m_typing)
        return QRect(int(kLeft), int(kTitle), 2, int(cell()));
    // Under the character due, in the row of what is typed.
    const QRectF c = cellRect(m_typing->cursor());
    return QRectF(c.left(), c.bottom() + 2, cell(), kTyped + 4).toAlignedRect();
}

void PassageField::resizeEvent(QResizeEvent *)
{
    keepCursorInView();
}

bool PassageField::event(QEvent *event)
{
    // The letters and keys of the exercise are not the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if ((plain && key->key() != Qt::Key_Tab) || key->matches(QKeySequence::Copy)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void PassageField::inputMethodEvent(QInputMethodEvent *event)
{
    // A commit first, then the pre-edit that stands after it.
    if (!event->commitString().isEmpty())
        emit committed(event->commitString());
    emit preeditChanged(event->preeditString());
    event->accept();
}

QVariant PassageField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
    case Qt::ImInputItemClipRectangle:
        return query == Qt::ImCursorRectangle ? QVariant(cursorRect()) : QVariant(rect());
    case Qt::ImFont:
        return chinese(kTyped);
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText | Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
        return QString();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void PassageField::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && m_typing) {
        // The passage, to print and copy from paper as the test has it.
        const std::u32string &shown = m_typing->shown();
        QGuiApplication::clipboard()->setText(QString::fromUcs4(shown.data(), qsizetype(shown.size())));
        event->accept();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && event->key() == Qt::Key_Backspace) {
        emit backspaced();
        event->accept();
        return;
    }
    if (plain && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        emit keyWithoutInputMethod();
        event->accept();
        return;
    }
    // Esc, the function keys, Enter: the exercise's, in the view around.
    event->ignore();
}

void PassageField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_texts.clear();
    p.setPen(kQuiet);
    p.setFont(chinese(14));
    // Left of the buttons at the top right.
    const QRectF titleBox(kLeft, 0, std::max<qreal>(0, width() - kLeft - kButtons), kTitle - 4);
    const QString title = QFontMetricsF(p.font(), this).elidedText(m_title, Qt::ElideRight, titleBox.width());
    QRectF drawn;
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title, &drawn);
    if (!title.isEmpty())
        m_texts.append({title, drawn});
    if (!m_typing)
        return;

    const std::u32string &shown = m_typing->shown();
    const training::Comparison &c = m_typing->comparison();
    const std::vector<training::TypedCharacter> &typed = m_typing->typed();
    const int perRow = cellsPerRow();
    const int from = m_firstRow * perRow;
    const int to = std::min(int(shown.size()), (m_firstRow + rowsInView()) * perRow);
    const QFont passageFont = chinese(kPassage);
    const QFont typedFont = chinese(kTyped);
    const QFont smallFont = chinese(11);

    // What was typed for each place, and the extras before each place.
    std::vector<char32_t> typedAt(shown.size() + 1, 0);
    std::vector<QString> extrasBefore(shown.size() + 1);
    int nextPlace = int(shown.size());
    for (int i = int(typed.size()) - 1; i >= 0; --i) {
        const int place = c.placeOf[std::size_t(i)];
        if (place >= 0) {
            typedAt[std::size_t(place)] = typed[std::size_t(i)].character;
            nextPlace = place;
        } else {
            extrasBefore[std::size_t(nextPlace)].prepend(textOf(typed[std::size_t(i)].character));
        }
    }

    const int cursor = m_typing->cursor();
    // Each row's passage and typing, as texts drawn.
    for (int row = from; row < to; row += perRow) {
        const int end = std::min(to, row + perRow);
        const QRectF first = cellRect(row);
        const QRectF passageRow(first.left(), first.top(), (end - row) * cell(), cell());
        m_texts.append({QString::fromUcs4(shown.data() + row, end - row), passageRow});
        if (row < cursor) {
            QString typedRow;
            for (int place = row; place < std::min(end, cursor); ++place)
                typedRow += typedAt[std::size_t(place)] ? textOf(typedAt[std::size_t(place)]) : u"　"_s;
            m_texts.append({typedRow, QRectF(first.left(), first.bottom() + 2, (std::min(end, cursor) - row) * cell(),
                                             kTyped + 4)});
        }
    }
    for (int place = from; place < to; ++place) {
        const QRectF r = cellRect(place);
        const QRectF under(r.left(), r.bottom() + 2, r.width(), kTyped + 4);
        const Mark mark = c.marks[std::size_t(place)];
        if (mark == Mark::Wrong || mark == Mark::Missed) {
            // A slip's place tinted, over both rows: a wrong comma is seen at once.
            QColor tint = kSlip;
            tint.setAlpha(48);
            p.fillRect(QRectF(r.left() + 1, r.top(), r.width() - 2, under.bottom() - r.top()), tint);
        }
        p.setFont(passageFont);
        p.setPen(mark == Mark::Right ? kDone : mark == Mark::Untyped ? kText : kSlip);
        p.drawText(r, Qt::AlignCenter, textOf(shown[std::size_t(place)]));
        p.setFont(typedFont);
        if (mark == Mark::Right || mark == Mark::Wrong) {
            p.setPen(mark == Mark::Right ? kDone : kSlip);
            p.drawText(under, Qt::AlignCenter, textOf(typedAt[std::size_t(place)]));
        } else if (mark == Mark::Missed) {
            p.setPen(QPen(kSlip, 2));
            p.drawLine(QPointF(under.left() + 6, under.center().y()), QPointF(under.right() - 6, under.center().y()));
        }
        if (!extrasBefore[std::size_t(place)].isEmpty()) {
            // One or two extra characters shown; more, counted.
            const QString &extras = extrasBefore[std::size_t(place)];
            const qsizetype count = extras.toUcs4().size();
            const QString label = count <= 2 ? extras : u"+%1"_s.arg(count);
            // A caret at the left edge of the place, the extra characters small above it.
            p.setPen(QPen(kSlip, 1.5));
            const qreal x = r.left();
            p.drawLine(QPointF(x - 3, under.bottom()), QPointF(x, under.top() + 4));
            p.drawLine(QPointF(x, under.top() + 4), QPointF(x + 3, under.bottom()));
            p.setFont(smallFont);
            const QRectF small(x - 20, under.bottom() - 1, 40, 13);
            const QRectF box = p.boundingRect(small, Qt::AlignHCenter | Qt::AlignTop, label);
            QColor tint = kSlip;
            tint.setAlpha(48);
            p.fillRect(box.adjusted(-1, 0, 1, 0), tint);
            p.drawText(small, Qt::AlignHCenter | Qt::AlignTop, label);
        }
        if (m_marks) {
            // The test's pass lengths: "//" after their last character.
            for (const auto &[perMinute, length] : training::kTestMarks) {
                Q_UNUSED(perMinute)
                if (place + 1 != length)
                    continue;
                p.setPen(kCursor);
                p.setFont(sans(11, true));
                p.drawText(QRectF(r.right() - 8, r.top() - 9, 16, 12), Qt::AlignCenter, u"//"_s);
            }
        }
    }
    // Extras past the passage's end.
    if (!extrasBefore.back().isEmpty() && int(shown.size()) < to + 1) {
        const QRectF r = cellRect(int(shown.size()));
        p.setPen(kSlip);
        p.setFont(typedFont);
        p.drawText(QRectF(r.left(), r.bottom() + 2, width() - r.left(), kTyped + 4), Qt::AlignLeft | Qt::AlignVCenter,
                   u"＋"_s + extrasBefore.back());
    }

    // The cursor: the character due underlined, and the pre-edit in place under it.
    if (cursor < int(shown.size()) && cursor >= from && cursor < to + 1 && !m_typing->finished()) {
        const QRectF r = cellRect(cursor);
        p.setPen(QPen(kCursor, 2));
        p.drawLine(QPointF(r.left() + 2, r.bottom()), QPointF(r.right() - 2, r.bottom()));
        const QRect at = cursorRect();
        const QString preedit = m_typing->currentPreedit();
        if (preedit.isEmpty()) {
            p.drawLine(QPointF(at.left() + 1, at.top() + 2), QPointF(at.left() + 1, at.bottom() - 2));
        } else {
            p.setFont(typedFont);
            const qreal w = QFontMetricsF(typedFont, this).horizontalAdvance(preedit);
            const QRectF box(at.left(), at.top(), std::max<qreal>(w + 4, at.width()), at.height());
            p.fillRect(box, kGround);
            p.setPen(kPreedit);
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, preedit);
            p.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.left() + w + 2, box.bottom()));
        }
    }
}

} // namespace tutor
