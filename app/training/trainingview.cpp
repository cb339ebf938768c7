#include "trainingview.h"

#include "catalogue.h"
#include "layout.h"
#include "passagefield.h"
#include "picturepanel.h"
#include "picturesource.h"
#include "trainingstyle.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <vector>

namespace tutor {

using namespace Qt::StringLiterals;
using namespace trainingstyle;

namespace {

// The codes in the charts' red and blue lightened to read on black.
const QColor kFirst(0xFF, 0x5A, 0x5A);
const QColor kLast(0x6E, 0x9B, 0xFF);
const QColor kHint(0xFF, 0xD2, 0x4A);

// The column right of the character's card: the code's places, the slip, the notice.
constexpr qreal kColumn = 248;
// The foot: the status line and the choosers or buttons, under everything else.
constexpr int kFoot = 30;
// The status line's right edge; the choosers stand right of it.
constexpr int kStatusRight = 204;
// The strip at the top that the progress button and the window's leave button stand in.
constexpr int kButtonStrip = 30;

// Closes a phrase: a line may break after it (after the last of a run of them).
bool closesPhrase(QChar c)
{
    return QStringView(u"，。；：、！？）」』").contains(c);
}

bool isLatin(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

// A phrase, and the spaces after it: kept inside a line, dropped at a break.
struct Phrase
{
    QString text;
    QString gap;
};

// Chinese may break between any two characters, which would part a code ("MF"), a
// pair of radicals ("一火") or a letter from its radical ("A（日）"). A line breaks
// only between phrases: after the punctuation that closes one, at an ideographic
// space (which parts the status line's figures too), and before an opening bracket
// that follows no letter. A plain space, which sets a code or a key's letter apart
// from the characters beside it ("看 K 鍵"), holds its neighbours together.
std::vector<Phrase> phrasesOf(const QString &text)
{
    std::vector<Phrase> out;
    QString now;
    auto close = [&] {
        if (!now.isEmpty())
            out.push_back({now, {}});
        now.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'　') {
            close();
            if (!out.empty())
                out.back().gap += c;
            continue;
        }
        if (c == u'（' && !now.isEmpty() && !isLatin(now.back()))
            close();
        now += c;
        if (closesPhrase(c) && (i + 1 == text.size() || !closesPhrase(text[i + 1])))
            close();
    }
    close();
    return out;
}

// A line begun (`line`, with the spaces after it) and a phrase too wide for any line,
// in lines: the phrase broken where it hurts least, after a path's separator, then
// between two Chinese characters, then outside a run of letters and figures, and
// only then anywhere (never inside a surrogate pair).
QStringList splitPhrase(QString line, QString rest, const QFontMetricsF &m, qreal width)
{
    QStringList out;
    while (m.horizontalAdvance(line + rest) > width && rest.size() > 1) {
        qsizetype best = 0;
        int bestRank = -1;
        for (qsizetype j = 1; j < rest.size(); ++j) {
            if (rest[j].isLowSurrogate())
                continue;
            if (m.horizontalAdvance(line + rest.left(j)) > width)
                break;
            const QChar a = rest[j - 1];
            const QChar b = rest[j];
            const int rank = (a == u'/' || a == u'\\')                                              ? 3
                             : (a.script() == QChar::Script_Han && b.script() == QChar::Script_Han) ? 2
                             : !(isLatin(a) && isLatin(b)) && !closesPhrase(b)                      ? 1
                                                                                                    : 0;
            if (rank >= bestRank) {
                best = j;
                bestRank = rank;
            }
        }
        if (best == 0 && !line.isEmpty()) {
            // Nothing of it fits after what the line holds: it begins the next.
            out << line.trimmed();
            line.clear();
            continue;
        }
        if (best == 0)
            best = rest[0].isHighSurrogate() && rest.size() > 2 ? 2 : 1;
        out << line + rest.left(best);
        line.clear();
        rest = rest.mid(best);
    }
    out << line + rest;
    return out;
}

// The text in lines no wider than `width`, broken between phrases.
QStringList wrapPhrases(const QString &text, const QFontMetricsF &m, qreal width)
{
    QStringList lines;
    QString line;
    QString gap;
    for (const Phrase &phrase : phrasesOf(text)) {
        const QString begun = line.isEmpty() ? QString() : line + gap;
        if (m.horizontalAdvance(begun + phrase.text) <= width) {
            line = begun + phrase.text;
        } else if (m.horizontalAdvance(phrase.text) <= width) {
            lines << line;
            line = phrase.text;
        } else {
            // Too wide for a line of its own: it goes on where the line stands.
            QStringList parts = splitPhrase(begun, phrase.text, m, width);
            line = parts.takeLast();
            lines << parts;
        }
        gap = phrase.gap;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// The same in at most `most` lines: where the text needs more, its middle gives way
// (a path's folders before the sentence's start and end).
QStringList wrapAtMost(const QString &text, const QFontMetricsF &m, qreal width, int most)
{
    QStringList lines = wrapPhrases(text, m, width);
    for (qreal room = width * most; lines.size() > most && room > m.averageCharWidth(); room -= m.averageCharWidth())
        lines = wrapPhrases(m.elidedText(text, Qt::ElideMiddle, room), m, width);
    return lines;
}

bool isLetterKey(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// The keys the training answers to besides the letters.
bool isTrainingKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

QPushButton *smallButton(const QString &label, const QString &accessible, QWidget *parent)
{
    auto *b = new QPushButton(label, parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(accessible);
    b->setFont(chinese(12));
    b->setStyleSheet(u"QPushButton { color: #EEEEEE; background: #22262E; border: 1px solid #5A6070;"
                     " border-radius: 4px; padding: 0 6px; }"
                     " QPushButton:hover { background: #2E333D; border-color: #A8ACB4; }"_s);
    return b;
}

} // namespace

TrainingView::TrainingView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"Training"_s);
    // The keys come as keys, never through the input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setAccessibleName(u"速成碼訓練"_s);

    // A chooser at the foot: chosen, it gives the focus back to the exercise.
    auto chooser = [this](const QString &name, void (TrainingView::*chosen)(int)) {
        auto *box = new QComboBox(this);
        box->setAccessibleName(name);
        box->setFont(chinese(12));
        box->setFocusPolicy(Qt::ClickFocus);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->installEventFilter(this);
        connect(box, &QComboBox::activated, this, [this, chosen](int index) {
            setFocus(Qt::OtherFocusReason);
            emit(this->*chosen)(index);
        });
        return box;
    };
    m_focus = chooser(u"練習範圍"_s, &TrainingView::focusChosen);
    m_target = chooser(u"目標回想時間"_s, &TrainingView::targetChosen);
    m_goal = chooser(u"每日目標"_s, &TrainingView::goalChosen);
    m_exercise = chooser(u"練習種類"_s, &TrainingView::exerciseChosen);
    m_passages = chooser(u"文章種類"_s, &TrainingView::passagesChosen);
    m_aim = chooser(u"測驗目標"_s, &TrainingView::aimChosen);
    m_deduction = chooser(u"錯漏扣分"_s, &TrainingView::deductionChosen);
    m_field = new PassageField(this);
    m_field->hide();
    m_progressButton = smallButton(u"進度 (F2)"_s, u"進度"_s, this);
    connect(m_progressButton, &QPushButton::clicked, this, [this] {
        setFocus(Qt::OtherFocusReason);
        emit progressAsked();
    });
    m_export = smallButton(u"匯出紀錄…"_s, u"匯出練習紀錄"_s, this);
    connect(m_export, &QPushButton::clicked, this, &TrainingView::exportAsked);
    m_import = smallButton(u"匯入紀錄…"_s, u"匯入練習紀錄"_s, this);
    connect(m_import, &QPushButton::clicked, this, &TrainingView::importAsked);
    placeFoot();
}

void TrainingView::resizeEvent(QResizeEvent *)
{
    reachTheWindowEdge();
    placeFoot();
    placeField();
    if (m_chart)
        m_chart->setGeometry(chartArea());
}

void TrainingView::moveEvent(QMoveEvent *)
{
    reachTheWindowEdge();
}

// The view is given the display area, whose panels are 580 pixels wide; the banner
// behind them is wider, and the window shows 583 pixels of it. The view reaches the
// window's right edge, so that no sliver of the banner shows beside the exercise.
void TrainingView::reachTheWindowEdge()
{
    const QWidget *window = parentWidget();
    if (window && geometry().right() < window->width() - 1)
        setGeometry(x(), y(), window->width() - x(), height());
}

// The chart shown over the exercise, below the strip of the buttons at the top right
// (which would hide the examples in its corner), as wide as it is drawn in its own
// panel for that height.
QRect TrainingView::chartArea() const
{
    const assets::Picture *picture = assets::pictureFor("Show_A");
    const assets::PanelSize panel = assets::panelSizeOf(*picture);
    const int h = height() - kButtonStrip;
    const int w = std::min(width(), h * panel.width / panel.height);
    return QRect((width() - w) / 2, kButtonStrip, w, h);
}

void TrainingView::placeFoot()
{
    const bool progress = m_screen.kind == TrainingScreen::Kind::Progress;
    // The chart covers the foot: its controls are not left under it, to be clicked unseen.
    const bool foot = !m_chart;
    const int y = height() - 28;
    const bool codes = m_screen.exercise == 0 || progress || m_screen.kind == TrainingScreen::Kind::Loading;
    const bool test = m_screen.exercise == 2;
    m_exercise->setGeometry(kStatusRight + 4, y, 100, 22);
    m_focus->setGeometry(kStatusRight + 108, y, 140, 22);
    m_target->setGeometry(kStatusRight + 252, y, width() - 6 - (kStatusRight + 252), 22);
    m_passages->setGeometry(m_focus->geometry());
    m_aim->setGeometry(m_focus->geometry());
    m_deduction->setGeometry(m_target->geometry());
    m_goal->setGeometry(248, y, 130, 22);
    m_exercise->setVisible(foot && !progress);
    m_passages->setVisible(foot && !codes && !test);
    m_aim->setVisible(foot && !codes && test);
    m_deduction->setVisible(foot && !codes && test);
    const bool field = m_screen.kind == TrainingScreen::Kind::Passage && !m_chart;
    // The focus stays in the exercise: hidden with it, the field would hand it to
    // the window's next control, which leaves training.
    if (!field && m_field->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_field->setVisible(field);
    m_export->setGeometry(width() - 186, y, 88, 22);
    m_import->setGeometry(width() - 94, y, 88, 22);
    m_progressButton->setGeometry(width() - 218, 4, 100, 22);
    m_focus->setVisible(foot && !progress && codes);
    m_target->setVisible(foot && !progress && codes);
    m_goal->setVisible(foot && progress && m_screen.page == ProgressPage::Calendar);
    m_export->setVisible(foot && progress);
    m_import->setVisible(foot && progress);
    m_progressButton->setText(progress ? u"返回練習 (F2)"_s : u"進度 (F2)"_s);
    m_progressButton->setVisible(m_screen.kind != TrainingScreen::Kind::Loading);
}

void TrainingView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
}

void TrainingView::present(const TrainingScreen &screen)
{
    m_screen = screen;
    forgetDrawn();
    m_export->setEnabled(!screen.exchanging);
    m_import->setEnabled(!screen.exchanging);
    placeFoot();
    placeField();
    QString description;
    if (screen.kind == TrainingScreen::Kind::Exercise)
        description = screen.wrong
                          ? u"%1，速成碼 %2 %3。%4"_s.arg(screen.character, screen.code, screen.radicals, screen.hint)
                          : screen.character + u'，' + screen.reading;
    else if (screen.kind == TrainingScreen::Kind::Summary)
        description = screen.title + u'。' + screen.lines.join(u'。') + u'。' + screen.next;
    else if (screen.kind == TrainingScreen::Kind::Progress && screen.progress)
        description = describeProgress(*screen.progress, screen.page);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    update();
}

void TrainingView::showChart(const QString &name)
{
    if (name == m_chartName)
        return;
    delete std::exchange(m_chart, nullptr);
    m_chartName = name;
    const assets::Picture *picture = name.isEmpty() ? nullptr : assets::pictureFor(name.toStdString());
    if (picture) {
        m_chart = new PicturePanel(PictureSource::instance(), *picture, this);
        m_chart->setGeometry(chartArea());
        m_chart->setAccessibleName(name);
        m_chart->show();
    } else {
        m_chartName.clear();
    }
    forgetDrawn();
    placeFoot();
    update();
}

QString TrainingView::chartShown() const
{
    return m_chartName;
}

// Until the next paint, nothing of the screen before is on show.
void TrainingView::forgetDrawn()
{
    m_texts.clear();
    m_picture = QRectF();
    m_pictureTexts.clear();
}

QRectF TrainingView::pictureArea() const
{
    return m_chart ? QRectF(m_chart->geometry()) : m_picture;
}

bool TrainingView::event(QEvent *event)
{
    // The window's shortcuts do not take the keys of a code, nor those the
    // training answers to.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && (isLetterKey(key->key()) || isTrainingKey(key->key()))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool TrainingView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_focus && watched != m_target && watched != m_goal &&
                                              watched != m_exercise && watched != m_passages && watched != m_aim &&
                                              watched != m_deduction))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!plain || !(isLetterKey(key->key()) || key->key() == Qt::Key_Escape))
        return false;
    setFocus(Qt::OtherFocusReason);
    keyPressEvent(key);
    return true;
}

void TrainingView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (event->isAutoRepeat() || !plain) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool progress = m_screen.kind == TrainingScreen::Kind::Progress;
    if (key == Qt::Key_Escape) {
        emit leaveAsked();
    } else if (key == Qt::Key_F2) {
        emit progressAsked();
    } else if (key == Qt::Key_F3) {
        emit nextExerciseAsked();
    } else if (progress && (key == Qt::Key_Left || key == Qt::Key_PageUp)) {
        emit pageAsked(-1);
    } else if (progress && (key == Qt::Key_Right || key == Qt::Key_PageDown)) {
        emit pageAsked(1);
    } else if (progress && isLetterKey(key)) {
        // No character is shown: the letters wait for the exercise.
    } else if (key == Qt::Key_Space && m_screen.exercise != 0) {
        // In passages the space bar is the input method's, which chooses with it: a
        // result stays until Enter.
    } else if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit goOnAsked();
    } else if (key == Qt::Key_F1) {
        emit chartAsked();
    } else if (isLetterKey(key)) {
        showChart({});
        emit letterTyped(QChar(u'A' + (key - Qt::Key_A)));
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TrainingView::text(QPainter &p, const QRectF &box, int flags, const QString &s)
{
    QRectF drawn;
    p.drawText(box, flags, s, &drawn);
    m_texts.append({s, drawn});
}

qreal TrainingView::lines(QPainter &p, const Lines &block, qreal left, qreal top, qreal width)
{
    for (const QString &line : block.lines) {
        text(p, QRectF(left, top, width, block.height), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += block.height;
    }
    return top;
}

// Laid out phrase by phrase, a text takes a measure of some 10 us a phrase; the
// exercise is painted again at every key, mostly with the same texts, which are
// kept laid out. A line is as high as the highest the text takes: where the face
// lacks a character, another draws it, which may stand taller.
TrainingView::Lines TrainingView::layOut(const QString &text, const QFont &font, qreal width, int most)
{
    const QString key = QStringList{font.key(), QString::number(width), QString::number(most),
                                    QString::number(devicePixelRatioF()), text}
                            .join(u'\x1f');
    if (const auto kept = m_laidOut.constFind(key); kept != m_laidOut.constEnd())
        return *kept;
    if (m_laidOut.size() > 256)
        m_laidOut.clear();
    const QFontMetricsF m(font, this);
    Lines block{most > 0 ? wrapAtMost(text, m, width, most) : wrapPhrases(text, m, width), m.height()};
    for (const QString &line : block.lines)
        block.height =
            std::max(block.height, m.boundingRect(QRectF(0, 0, 2 * width, 1000), Qt::AlignLeft, line).height());
    m_laidOut.insert(key, block);
    return block;
}

TrainingView::Lines TrainingView::twoLines(QPainter &p, const QString &text, qreal width)
{
    Lines block;
    for (const int size : {12, 11}) {
        p.setFont(chinese(size));
        block = layOut(text, p.font(), width, size == 12 ? 0 : 2);
        if (block.lines.size() <= 2)
            break;
    }
    return block;
}

void TrainingView::paintEvent(QPaintEvent *)
{
    forgetDrawn();
    QPainter p(this);
    p.fillRect(rect(), kGround);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_chart)
        return; // the chart covers the exercise until the next key; nothing shows beside it

    switch (m_screen.kind) {
    case TrainingScreen::Kind::Loading: {
        const Lines notice = twoLines(p, m_screen.notice, width() - 32);
        const qreal band = notice.total();
        p.setPen(kHint);
        lines(p, notice, 16, height() - kFoot - 2 - band, width() - 32);
        p.setPen(kQuiet);
        p.setFont(chinese(16));
        text(p, QRectF(0, 0, width(), height() - kFoot - 4 - band), Qt::AlignCenter, u"載入練習紀錄…"_s);
        break;
    }
    case TrainingScreen::Kind::Exercise: paintExercise(p); break;
    case TrainingScreen::Kind::Summary: paintSummary(p); break;
    case TrainingScreen::Kind::Progress: paintProgress(p); break;
    case TrainingScreen::Kind::Passage: paintPassage(p); break;
    }
    // The status line, in two lines where one is too short, parted between its
    // figures (at the ideographic spaces), each figure with its label.
    const QRectF status(16, height() - kFoot, kStatusRight - 16, kFoot - 2);
    const QString figures = QString(m_screen.status).replace(u' ', QChar::Nbsp);
    p.setPen(kQuiet);
    for (const int size : {12, 11}) {
        p.setFont(chinese(size));
        const Lines block = layOut(figures, p.font(), status.width(), 2);
        if (size == 11 || (block.lines.size() == 1 && block.height <= status.height())) {
            lines(p, block, status.left(), status.center().y() - block.total() / 2, status.width());
            break;
        }
    }
}

void TrainingView::paintProgress(QPainter &p)
{
    // The store's notice has a band of its own between the picture and the foot.
    const Lines notice = twoLines(p, m_screen.notice, width() - 32);
    const QFont noticeFont = p.font();
    const qreal band = notice.lines.isEmpty() ? 0 : notice.total() + 6;
    m_picture = QRectF(0, 0, width(), height() - kFoot - 2 - band);
    if (m_screen.progress)
        drawProgress(p, *m_screen.progress, m_screen.page, m_picture.size(), &m_pictureTexts);
    p.setPen(kHint);
    p.setFont(noticeFont);
    lines(p, notice, 16, m_picture.bottom() + 4, width() - 32);
}

void TrainingView::paintExercise(QPainter &p)
{
    const TrainingScreen &s = m_screen;
    // The character on a white card, in the Ming face of the pages.
    const QRectF card(24, 18, 200, 200);
    QPainterPath rounded;
    rounded.addRoundedRect(card, 10, 10);
    p.fillPath(rounded, Qt::white);
    p.setPen(Qt::black);
    p.setFont(chinese(164));
    text(p, card, Qt::AlignCenter, s.character);
    p.setPen(kText);
    p.setFont(sans(15));
    text(p, QRectF(24, 222, 200, 20), Qt::AlignCenter, s.reading);

    // Two places for the two codes, with what was typed in them.
    const QString labels[2] = {u"首碼"_s, u"尾碼"_s};
    const QColor colours[2] = {kFirst, kLast};
    for (int i = 0; i < 2; ++i) {
        const QRectF slot(kColumn + i * 74, 28, 64, 60);
        p.setPen(QPen(colours[i], 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(slot, 6, 6);
        p.setFont(chinese(12));
        text(p, QRectF(slot.left(), slot.bottom() + 2, slot.width(), 16), Qt::AlignCenter, labels[i]);
        if (i < s.typed.size()) {
            p.setPen(kText);
            p.setFont(code(34, true));
            text(p, slot, Qt::AlignCenter, QString(s.typed[i]));
        }
    }
    // Keys typed after the first two, as a row.
    const qreal columnWidth = width() - 8 - kColumn;
    if (s.typed.size() > 2) {
        p.setPen(kQuiet);
        p.setFont(code(16));
        text(p, QRectF(400, 28, width() - 408, 60), Qt::AlignLeft | Qt::AlignVCenter, s.typed.mid(2));
    }

    // At the column's foot, the store's notice, else how the last character went.
    const bool notice = !s.notice.isEmpty();
    const Lines below = twoLines(p, notice ? s.notice : s.previous, columnWidth);
    const QFont belowFont = p.font();
    const qreal belowTop = height() - kFoot - 2 - below.total();

    if (s.wrong) {
        // The right code, first red and last blue, with its radicals.
        qreal x = kColumn;
        const qreal y = 112;
        auto piece = [&](const QString &t, const QColor &c, const QFont &f) {
            p.setFont(f);
            p.setPen(c);
            const qreal w = QFontMetricsF(f, this).horizontalAdvance(t);
            text(p, QRectF(x, y, w + 2, 36), Qt::AlignLeft | Qt::AlignVCenter, t);
            x += w;
        };
        piece(s.character, kText, chinese(26));
        x += 8;
        for (int i = 0; i < s.code.size(); ++i)
            piece(QString(s.code[i]), i == 0 ? kFirst : kLast, code(26, true));
        x += 16;
        for (int i = 0; i < s.radicals.size(); ++i)
            piece(QString(s.radicals[i]), i == 0 ? kFirst : kLast, chinese(26));
        // The rule behind the slip, smaller where it would reach the lines below.
        const qreal top = y + 40;
        for (const int size : {14, 13, 12, 11}) {
            p.setFont(chinese(size));
            const Lines hint = layOut(s.hint, p.font(), columnWidth);
            if (size == 11 || top + hint.total() <= belowTop - 4) {
                p.setPen(kHint);
                lines(p, hint, kColumn, top, columnWidth);
                break;
            }
        }
    }
    p.setPen(notice ? kHint : kQuiet);
    p.setFont(belowFont);
    lines(p, below, kColumn, belowTop, columnWidth);
}

void TrainingView::paintSummary(QPainter &p)
{
    const TrainingScreen &s = m_screen;
    p.setPen(kText);
    // Left of the progress button, smaller where it would reach it.
    const QRectF titleBox(24, 12, m_progressButton->x() - 32, 32);
    for (const int size : {22, 20, 18, 16}) {
        p.setFont(chinese(size, true));
        if (size == 16 || QFontMetricsF(p.font(), this).horizontalAdvance(s.title) <= titleBox.width())
            break;
    }
    text(p, titleBox, Qt::AlignLeft | Qt::AlignVCenter, s.title);
    const QRectF help(24, height() - kFoot - 22, width() - 48, 20);
    const qreal column = width() - 48;
    // Above the keys' help, the store's notice.
    const Lines notice = twoLines(p, s.notice, column);
    const qreal noticeTop = help.top() - 2 - notice.total();
    p.setPen(kHint);
    lines(p, notice, 24, noticeTop, column);
    // The figures and the next step, smaller where they would reach what is below.
    for (const int size : {15, 14, 13, 12}) {
        p.setFont(chinese(size));
        std::vector<Lines> wrapped;
        qreal bottom = 54;
        for (const QString &line : s.lines) {
            wrapped.push_back(layOut(line, p.font(), column));
            bottom += wrapped.back().total() + 6;
        }
        const Lines next = layOut(s.next, p.font(), column);
        bottom += 4 + next.total();
        if (size == 12 || bottom <= noticeTop - 4) {
            qreal y = 54;
            p.setPen(kText);
            for (const Lines &line : wrapped)
                y = lines(p, line, 24, y, column) + 6;
            p.setPen(kHint);
            lines(p, next, 24, y + 4, column);
            break;
        }
    }
    p.setPen(kQuiet);
    p.setFont(chinese(13));
    text(p, help, Qt::AlignLeft | Qt::AlignVCenter, s.help.isEmpty() ? u"空白鍵：再練一節　　Esc：結束練習"_s : s.help);
}

} // namespace tutor

namespace tutor {

QRectF TrainingView::passageBand(QPainter &p, Lines *block)
{
    // The store's notice before the slip's line: saving matters more. With nothing
    // to say, the keys' help.
    QString said = QStringList{m_screen.notice, m_screen.hint}.join(u' ').trimmed();
    if (said.isEmpty())
        said = m_screen.help;
    *block = twoLines(p, said, width() - 32);
    const qreal band = block->lines.isEmpty() ? 0 : block->total() + 4;
    return QRectF(16, height() - kFoot - 2 - band, width() - 32, band);
}

void TrainingView::placeField()
{
    if (m_screen.kind != TrainingScreen::Kind::Passage)
        return;
    // The field from the top strip (its title left of the buttons) down to the band
    // above the foot, which is laid out as the paint will lay it out.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    Lines said;
    const QRectF band = passageBand(p, &said);
    const QRect field(0, 4, width(), int(band.top()) - 4);
    if (m_field->geometry() != field)
        m_field->setGeometry(field);
}

void TrainingView::paintPassage(QPainter &p)
{
    Lines said;
    const QRectF band = passageBand(p, &said);
    const QFont font = p.font();
    p.setPen(m_screen.notice.isEmpty() && m_screen.hint.isEmpty() ? kQuiet : kHint);
    lines(p, said, band.left(), band.top(), band.width());
}

} // namespace tutor
