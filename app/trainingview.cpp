/*
 * Draws the training's display area from a TrainingScreen and turns keys into signals. present()
 * stores the screen, re-places the foot's widgets, updates the accessible description and asks for
 * a repaint. paintEvent() then picks the painting by the screen's kind and draws the notice and
 * the status over it. Keys pass through three layers: event() keeps plain letters and the
 * training's keys from the window's shortcuts, eventFilter() brings letters and Esc back from a
 * focused chooser, and keyPressEvent() maps each key to a signal. A chart panel from showChart()
 * covers the whole view until the next letter.
 */
#include "trainingview.h"

#include "catalogue.h"
#include "layout.h"
#include "picturepanel.h"
#include "picturesource.h"
#include "trainingstyle.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace tutor {

using namespace Qt::StringLiterals;
using namespace trainingstyle;

namespace {

// The codes in the charts' red and blue lightened to read on black.
const QColor kFirst(0xFF, 0x5A, 0x5A);
const QColor kLast(0x6E, 0x9B, 0xFF);
// Yellow for the slip's rule, the notice and where to go next.
const QColor kHint(0xFF, 0xD2, 0x4A);

// Qt gives a letter the same key code with or without Shift, so this one range covers both cases;
// keyPressEvent relies on it to turn the code into a capital.
bool isLetterKey(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// The keys the training answers to besides the letters.
bool isTrainingKey(int key)
{
    // A key that keyPressEvent handles must also be listed here, or a window shortcut on it could
    // take it before it arrives.
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

QPushButton *smallButton(const QString &label, const QString &accessible, QWidget *parent)
{
    // No focus, so a click leaves the keyboard focus on the exercise.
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
    // Strong focus lets the view take the focus by click or Tab and receive the keys.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setAccessibleName(u"速成碼訓練"_s);

    // A chooser at the foot: chosen, it gives the focus back to the exercise.
    auto chooser = [this](const QString &name, void (TrainingView::*chosen)(int)) {
        auto *box = new QComboBox(this);
        box->setAccessibleName(name);
        box->setFont(chinese(12));
        // Click focus only, so Tab does not stop in the chooser; with the input method off and the
        // filter installed, letters typed in it still reach the exercise.
        box->setFocusPolicy(Qt::ClickFocus);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->installEventFilter(this);
        // activated comes only from the learner's choice; the focus goes back first so the next
        // key lands on the exercise, then the matching signal is emitted through the member
        // pointer.
        connect(box, &QComboBox::activated, this, [this, chosen](int index) {
            setFocus(Qt::OtherFocusReason);
            emit(this->*chosen)(index);
        });
        return box;
    };
    // The focus and goal choosers share x 248; placeFoot never shows both at once.
    m_focus = chooser(u"練習範圍"_s, &TrainingView::focusChosen);
    m_target = chooser(u"目標回想時間"_s, &TrainingView::targetChosen);
    m_goal = chooser(u"每日目標"_s, &TrainingView::goalChosen);
    m_progressButton = smallButton(u"進度 (F2)"_s, u"進度"_s, this);
    // A click does what F2 does, after taking the focus back.
    connect(m_progressButton, &QPushButton::clicked, this, [this] {
        setFocus(Qt::OtherFocusReason);
        emit progressAsked();
    });
    m_export = smallButton(u"匯出紀錄…"_s, u"匯出練習紀錄"_s, this);
    connect(m_export, &QPushButton::clicked, this, &TrainingView::exportAsked);
    m_import = smallButton(u"匯入紀錄…"_s, u"匯入練習紀錄"_s, this);
    connect(m_import, &QPushButton::clicked, this, &TrainingView::importAsked);
    // With the starting Loading screen this hides the goal, export, import and progress button.
    placeFoot();
}

void TrainingView::resizeEvent(QResizeEvent *)
{
    placeFoot();
    // The chart panel always covers the whole view.
    if (m_chart)
        m_chart->setGeometry(rect());
}

void TrainingView::placeFoot()
{
    const bool progress = m_screen.kind == TrainingScreen::Kind::Progress;
    // The foot row is 22 pixels tall and ends 6 pixels above the bottom: at height 300 it spans
    // 272 to 294. At width 800 the target chooser runs from 450 to 794, and the export and import
    // buttons sit at 614 and 706.
    const int y = height() - 28;
    m_focus->setGeometry(248, y, 196, 22);
    m_target->setGeometry(450, y, width() - 456, 22);
    m_goal->setGeometry(248, y, 130, 22);
    m_export->setGeometry(width() - 186, y, 88, 22);
    m_import->setGeometry(width() - 94, y, 88, 22);
    m_progressButton->setGeometry(width() - 218, 4, 100, 22);
    // Outside the progress the two choosers show; on it the export and import, and the goal only
    // on the calendar page. The progress button waits until loading is over.
    m_focus->setVisible(!progress);
    m_target->setVisible(!progress);
    m_goal->setVisible(progress && m_screen.page == ProgressPage::Calendar);
    m_export->setVisible(progress);
    m_import->setVisible(progress);
    m_progressButton->setText(progress ? u"返回練習 (F2)"_s : u"進度 (F2)"_s);
    m_progressButton->setVisible(m_screen.kind != TrainingScreen::Kind::Loading);
}

void TrainingView::present(const TrainingScreen &screen)
{
    m_screen = screen;
    // Run on every screen, since what the foot shows depends on its kind and page.
    placeFoot();
    QString description;
    // The screen reader's text: after a slip the character, code, radicals and rule, else the
    // character and its reading; the summary's parts joined with full stops; the progress's page
    // described. Any other kind gets an empty description.
    if (screen.kind == TrainingScreen::Kind::Exercise)
        description = screen.wrong
                          ? u"%1，速成碼 %2 %3。%4"_s.arg(screen.character, screen.code, screen.radicals, screen.hint)
                          : screen.character + u'，' + screen.reading;
    else if (screen.kind == TrainingScreen::Kind::Summary)
        description = screen.title + u'。' + screen.lines.join(u'。') + u'。' + screen.next;
    else if (screen.kind == TrainingScreen::Kind::Progress && screen.progress)
        description = describeProgress(*screen.progress, screen.page);
    // Set only when it differs, so presenting the same screen again leaves the description as it
    // was.
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    update();
}

void TrainingView::showChart(const QString &name)
{
    // Asking again for the chart shown does nothing, which keeps the call made on every letter
    // cheap.
    if (name == m_chartName)
        return;
    delete std::exchange(m_chart, nullptr);
    m_chartName = name;
    const assets::Picture *picture = name.isEmpty() ? nullptr : assets::pictureFor(name.toStdString());
    // An unknown name leaves no panel and an empty name, so chartShown() is empty whenever no
    // chart is up.
    if (!picture) {
        m_chartName.clear();
        return;
    }
    m_chart = new PicturePanel(PictureSource::instance(), *picture, this);
    m_chart->setGeometry(rect());
    m_chart->setAccessibleName(name);
    m_chart->show();
}

QString TrainingView::chartShown() const
{
    return m_chartName;
}

bool TrainingView::event(QEvent *event)
{
    // The window's shortcuts do not take the keys of a code, nor those the
    // training answers to.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift is not counted, so capitals stay with the exercise too; accepting the override
        // makes the key arrive as a key press instead of firing a shortcut.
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
    if (event->type() != QEvent::KeyPress || (watched != m_focus && watched != m_target && watched != m_goal))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Arrows, Enter and the rest stay with the chooser, so it can still be worked from the
    // keyboard.
    if (!plain || !(isLetterKey(key->key()) || key->key() == Qt::Key_Escape))
        return false;
    // The key is handled here at once and swallowed, so the chooser does not act on it as well.
    setFocus(Qt::OtherFocusReason);
    keyPressEvent(key);
    return true;
}

void TrainingView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A held key does not repeat a code's letter, and keys with Ctrl, Alt or Meta go on to the
    // base class.
    if (event->isAutoRepeat() || !plain) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The order matters: on the progress the arrows and page keys turn pages and letters are
    // dropped before the letter branch below is reached.
    const bool progress = m_screen.kind == TrainingScreen::Kind::Progress;
    if (key == Qt::Key_Escape) {
        emit leaveAsked();
    } else if (key == Qt::Key_F2) {
        emit progressAsked();
    } else if (progress && (key == Qt::Key_Left || key == Qt::Key_PageUp)) {
        emit pageAsked(-1);
    } else if (progress && (key == Qt::Key_Right || key == Qt::Key_PageDown)) {
        emit pageAsked(1);
    } else if (progress && isLetterKey(key)) {
        // No character is shown: the letters wait for the exercise.
    } else if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit goOnAsked();
    } else if (key == Qt::Key_F1) {
        emit chartAsked();
    } else if (isLetterKey(key)) {
        showChart({});
        // Qt::Key_C, for one, gives 'C'.
        emit letterTyped(QChar(u'A' + (key - Qt::Key_A)));
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    // Only a handled key is accepted; the others went to the base class above, which leaves them
    // for the parent.
    event->accept();
}

void TrainingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kGround);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (m_screen.kind) {
    case TrainingScreen::Kind::Loading:
        p.setPen(kQuiet);
        p.setFont(chinese(16));
        p.drawText(rect(), Qt::AlignCenter, u"載入練習紀錄…"_s);
        break;
    case TrainingScreen::Kind::Exercise: paintExercise(p); break;
    case TrainingScreen::Kind::Summary: paintSummary(p); break;
    case TrainingScreen::Kind::Progress:
        // The picture leaves the bottom 32 pixels to the foot.
        if (m_screen.progress)
            drawProgress(p, *m_screen.progress, m_screen.page, QSizeF(width(), height() - 32));
        break;
    }
    if (!m_screen.notice.isEmpty() && m_screen.kind == TrainingScreen::Kind::Progress) {
        // On the progress the notice takes a band from 58 to 32 pixels above the bottom, its
        // ground almost opaque over the picture, the text cut in the middle to fit.
        const QRectF band(0, height() - 58, width(), 26);
        p.fillRect(band, QColor(0x12, 0x14, 0x18, 235));
        p.setPen(kHint);
        p.setFont(chinese(12));
        p.drawText(band.adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(m_screen.notice, Qt::ElideMiddle, width() - 32));
    } else if (!m_screen.notice.isEmpty()) {
        // Elsewhere the notice wraps in the 46 pixels above y 252, over the place paintExercise
        // keeps for the previous character, which it therefore skips while a notice is shown.
        p.setPen(kHint);
        p.setFont(chinese(11));
        p.drawText(QRect(248, 206, width() - 256, 46), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                   m_screen.notice);
    }
    p.setPen(kQuiet);
    p.setFont(chinese(12));
    // The status sits at the foot's left, in the 218 pixels before the choosers begin at 248.
    p.drawText(QRect(24, height() - 28, 218, 22), Qt::AlignLeft | Qt::AlignVCenter, m_screen.status);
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
    p.drawText(card, Qt::AlignCenter, s.character);
    p.setPen(kText);
    p.setFont(sans(15));
    p.drawText(QRectF(24, 222, 200, 20), Qt::AlignCenter, s.reading);

    // Two places for the two codes, with what was typed in them.
    const QString labels[2] = {u"首碼"_s, u"尾碼"_s};
    const QColor colours[2] = {kFirst, kLast};
    for (int i = 0; i < 2; ++i) {
        // Slots at x 248 and 322, 64 wide: the first typed key fills the first, the second the
        // second.
        const QRectF slot(248 + i * 74, 28, 64, 60);
        p.setPen(QPen(colours[i], 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(slot, 6, 6);
        p.setFont(chinese(12));
        p.drawText(QRectF(slot.left(), slot.bottom() + 2, slot.width(), 16), Qt::AlignCenter, labels[i]);
        if (i < s.typed.size()) {
            p.setPen(kText);
            p.setFont(sans(34, true));
            p.drawText(slot, Qt::AlignCenter, QString(s.typed[i]));
        }
    }
    // Keys typed after the first two, as a row.
    if (s.typed.size() > 2) {
        p.setPen(kQuiet);
        p.setFont(sans(16));
        p.drawText(QRectF(400, 28, width() - 408, 60), Qt::AlignLeft | Qt::AlignVCenter, s.typed.mid(2));
    }

    if (s.wrong) {
        // The right code, first red and last blue, with its radicals.
        qreal x = 248;
        const qreal y = 112;
        // Each piece is drawn where the last ended and moves x on by its own width; the box is 2
        // pixels wider so the glyph is not cut.
        auto piece = [&](const QString &t, const QColor &c, const QFont &f) {
            p.setFont(f);
            p.setPen(c);
            const qreal w = QFontMetricsF(f).horizontalAdvance(t);
            p.drawText(QRectF(x, y, w + 2, 36), Qt::AlignLeft | Qt::AlignVCenter, t);
            x += w;
        };
        piece(s.character + u' ', kText, chinese(26));
        for (int i = 0; i < s.code.size(); ++i)
            piece(QString(s.code[i]), i == 0 ? kFirst : kLast, sans(26, true));
        piece(u"  "_s, kText, chinese(26));
        for (int i = 0; i < s.radicals.size(); ++i)
            piece(QString(s.radicals[i]), i == 0 ? kFirst : kLast, chinese(26));
        p.setPen(kHint);
        p.setFont(chinese(14));
        p.drawText(QRectF(248, 152, width() - 256, 52), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s.hint);
    }
    // Drawn only without a notice, since both use the band near y 218.
    if (s.notice.isEmpty()) {
        p.setPen(kQuiet);
        p.setFont(chinese(12));
        p.drawText(QRectF(248, 218, width() - 256, 20), Qt::AlignLeft | Qt::AlignVCenter, s.previous);
    }
}

void TrainingView::paintSummary(QPainter &p)
{
    const TrainingScreen &s = m_screen;
    p.setPen(kText);
    p.setFont(chinese(22, true));
    p.drawText(QRectF(24, 12, width() - 150, 32), Qt::AlignLeft | Qt::AlignVCenter, s.title);
    p.setFont(chinese(15));
    qreal y = 54;
    // Each line goes below the last by its wrapped height plus 6 pixels, with up to 60 pixels
    // each; where to go next follows 4 pixels lower.
    for (const QString &line : s.lines) {
        const QRectF box(24, y, width() - 48, 60);
        const QRectF used = p.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
        y += used.height() + 6;
    }
    p.setPen(kHint);
    p.drawText(QRectF(24, y + 4, width() - 48, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s.next);
    p.setPen(kQuiet);
    p.setFont(chinese(13));
    // The summary's help line is fixed text, drawn 52 pixels above the bottom.
    p.drawText(QRectF(24, height() - 52, width() - 48, 20), Qt::AlignLeft | Qt::AlignVCenter,
               u"空白鍵：再練一節　　Esc：結束練習"_s);
}

} // namespace tutor
