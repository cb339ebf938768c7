#include "form1.h"

#include "accessibility.h"
#include "catalogue.h"
#include "codelookup.h"
#include "compactcheckbox.h"
#include "keyframes.h"
#include "layout.h"
#include "picturepanel.h"
#include "picturesource.h"
#include "practicebox.h"
#include "pushbutton.h"
#include "units.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace tutor {

using namespace Qt::StringLiterals;

namespace {

QFont layoutFont(int tenths, bool bold)
{
    QFont font(toQString(kFontFamily));
    font.setPointSizeF(tenths / 10.0);
    font.setBold(bold);
    return font;
}

// A text box's document ends its lines with paragraph or line separators; plain
// text ends them with line feeds.
QString withLineFeeds(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text.replace(QChar::LineSeparator, u'\n');
}

// The logic counts a line break as carriage return and line feed.
QString withCrLf(const QString &text)
{
    return withLineFeeds(text).replace(u'\n', QLatin1StringView("\r\n"));
}

// The introduction's box, hidden until its section is opened, is made once the
// first frame is painted (or when first asked for): its text layout and bold
// font took 2 to 3 ms of the start at scale 2.
constexpr Ctl kMadeLate = Ctl::Text2;

bool isDisplayPanel(Ctl c)
{
    return c == Ctl::Text2 || indexOf(c) >= indexOf(Ctl::Show_A);
}

bool endsLine(QChar ch)
{
    return ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator;
}

// Positions as the logic counts them (a line break is two characters) against
// positions in the document (where it is one).
int logicalPosition(const QTextDocument &doc, int documentPos)
{
    int units = 0;
    for (int at = 0; at < documentPos; ++at)
        units += endsLine(doc.characterAt(at)) ? 2 : 1;
    return units;
}

int documentPosition(const QTextDocument &doc, int logicalPos)
{
    const int end = doc.characterCount() - 1;
    int units = 0;
    int at = 0;
    for (; at < end && units < logicalPos; ++at)
        units += endsLine(doc.characterAt(at)) ? 2 : 1;
    return at;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent)
    , m_form(*this)
{
    setWindowTitle(toQString(kWindowCaption));
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    buildOnce();
}

Form1::Form1(QImage lastFrame, std::function<void()> setUp)
    : m_lastFrame(std::move(lastFrame))
    , m_setUp(std::move(setUp))
    , m_form(*this)
{
    setWindowTitle(toQString(kWindowCaption));
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    // Built in any case, also where the window is not painted soon (shown where
    // it cannot be seen, or on a slow display).
    QTimer::singleShot(250, this, &Form1::buildOnce);
}

Form1::~Form1()
{
    if (!m_built)
        return;
    // The check box must not call into the logic while the children are torn down,
    // nor the practice box ask for its code.
    checkBox(Ctl::Check1)->disconnect(this);
    textBox(Ctl::Text1)->disconnect(this);
}

void Form1::buildOnce()
{
    if (std::exchange(m_built, true))
        return;
    if (m_setUp)
        std::exchange(m_setUp, {})();
    setFont(layoutFont(kWindowFontTenths, false));
    build();
    addShortcuts();
    m_form.Form_Load();
    textBox(Ctl::Text1)->setFocus();
    m_asStarted = true;
    updateReach();
    // The controls are drawn from now on; the last frame's memory goes.
    m_lastFrame = QImage();
    update();
}

void Form1::build()
{
    for (const ControlSpec &row : controlTable())
        if (row.id != kMadeLate)
            make(row);
    std::vector<const ControlSpec *> tabOrder;
    for (const ControlSpec &row : controlTable())
        if (row.tab >= 0 && row.id != kMadeLate)
            tabOrder.push_back(&row);
    std::sort(tabOrder.begin(), tabOrder.end(), [](auto *a, auto *b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(widget(tabOrder[i - 1]->id), widget(tabOrder[i]->id));

    // Behind every picture, where it catches no click.
    m_announcer = new Announcer(this);
    m_announcer->lower();

    // Over the keys, under every button and text box; it takes no click either.
    std::array<QRect, 26> keys;
    for (int k = 0; k < 26; ++k)
        keys[std::size_t(k)] = widget(nth(Ctl::A, k))->geometry();
    m_keyFrames = new KeyFrames(keys, this);
    m_keyFrames->stackUnder(widget(Ctl::Text1));
    m_keyFrames->setAccessibleName(u"速成碼"_s);
    auto *practice = static_cast<PracticeBox *>(textBox(Ctl::Text1));
    connect(practice, &QPlainTextEdit::cursorPositionChanged, this, &Form1::showCode);
    connect(practice, &QPlainTextEdit::selectionChanged, this, &Form1::showCode);
    connect(practice, &QPlainTextEdit::textChanged, this, &Form1::showCode);
    connect(practice, &QPlainTextEdit::textChanged, this, [this] { m_asStarted = false; });
}

QWidget *Form1::widget(Ctl c) const
{
    if (!m_built)
        const_cast<Form1 *>(this)->buildOnce();
    if (QWidget *w = m_widgets[std::size_t(indexOf(c))])
        return w;
    return const_cast<Form1 *>(this)->makeLate();
}

QWidget *Form1::makeLate()
{
    const ControlSpec &row =
        *std::find_if(controlTable().begin(), controlTable().end(), [](auto &r) { return r.id == kMadeLate; });
    QWidget *w = make(row);
    // In its place back to front (the row before the practice box's), and in the
    // focus chain between the controls of the tab places around its own.
    w->stackUnder(widget(Ctl::Text1));
    m_keyFrames->stackUnder(w);
    const ControlSpec *before = nullptr, *after = nullptr;
    for (const ControlSpec &other : controlTable()) {
        if (other.tab < 0 || other.id == kMadeLate)
            continue;
        if (other.tab < row.tab && (!before || other.tab > before->tab))
            before = &other;
        if (other.tab > row.tab && (!after || other.tab < after->tab))
            after = &other;
    }
    if (before)
        QWidget::setTabOrder(widget(before->id), w);
    if (after)
        QWidget::setTabOrder(w, widget(after->id));
    updateReach();
    return w;
}

QWidget *Form1::make(const ControlSpec &row)
{
    const Ctl id = row.id;
    QWidget *w = nullptr;
    switch (row.kind) {
    case Kind::PushButton: {
        auto *button = new PushButton(toQString(row.caption), row.graphical, this);
        if (row.graphical) {
            QPalette pal = button->palette();
            pal.setColor(QPalette::Button, colourOf(row.back, palette()));
            button->setPalette(pal);
        }
        const bool pages = id == Ctl::Command11 || id == Ctl::Command12;
        connect(button, &QPushButton::clicked, this, [this, id, pages] {
            m_asStarted = false;
            m_form.click(id);
            if (pages)
                announceDisplay();
        });
        w = button;
        break;
    }
    case Kind::CheckBox: {
        auto *box = new CompactCheckBox(toQString(row.caption), this);
        box->setBackgroundRole(QPalette::Window);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, colourOf(row.back, palette()));
        pal.setColor(QPalette::Active, QPalette::WindowText, colourOf(row.fore, palette()));
        pal.setColor(QPalette::Inactive, QPalette::WindowText, colourOf(row.fore, palette()));
        pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        box->setPalette(pal);
        box->setAccessibleDescription(u"勾選時按鍵顯示Tamlo字母學習表，不勾選時顯示Brevik轉換表"_s);
        connect(box, &QCheckBox::stateChanged, this, [this] {
            m_asStarted = false;
            m_form.Check1_Click();
        });
        w = box;
        break;
    }
    case Kind::TextBox: {
        auto *edit = id == Ctl::Text1 ? new PracticeBox(this) : new QPlainTextEdit(this);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setTabChangesFocus(true);
        if (row.fore != 0) {
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Text, colourOf(row.fore, palette()));
            edit->setPalette(pal);
        }
        edit->setAccessibleName(id == Ctl::Text1 ? u"練習框"_s : u"簡介"_s);
        w = edit;
        break;
    }
    case Kind::Picture: {
        auto *panel = new PicturePanel(PictureSource::instance(), *assets::pictureFor(nameOf(id)), this);
        if (row.index >= 0) {
            const auto index = qint16(row.index);
            connect(panel, &PicturePanel::clicked, this, [this, id, index] {
                m_asStarted = false;
                m_form.click(id, index);
                announceDisplay();
            });
        }
        w = panel;
        break;
    }
    }
    w->setObjectName(nameString(id));
    w->setGeometry(twipsToPixels(row.left, row.top, row.width, row.height));
    if (row.fontTenths != 0)
        w->setFont(layoutFont(row.fontTenths, row.bold));
    w->setHidden(!row.visible);
    m_widgets[std::size_t(indexOf(id))] = w;
    m_focusPolicies[std::size_t(indexOf(id))] = w->focusPolicy();
    return w;
}

void Form1::showCode()
{
    auto *box = static_cast<PracticeBox *>(textBox(Ctl::Text1));
    std::optional<CodeShown> shown;
    if (!box->isHidden())
        if (const std::optional<char32_t> character = characterAtCursor(box->textCursor()))
            shown = codeOf(*character);
    const QString line = shown ? shown->line : QString();
    box->setHint(line);
    if (box->accessibleDescription() != line) {
        box->setAccessibleDescription(line);
        m_keyFrames->setAccessibleDescription(line);
    }
    const auto key = [](QChar letter) { return nth(Ctl::A, letter.unicode() - u'A'); };
    if (shown)
        m_keyFrames->frame(key(shown->quick.front()),
                           shown->quick.size() > 1 ? std::optional(key(shown->quick.back())) : std::nullopt);
    else
        m_keyFrames->frame(std::nullopt, std::nullopt);
}

void Form1::addShortcuts()
{
    // Alt with a letter: no input method takes it, and the practice box types
    // nothing with it. The shortcut belongs to its key, so that it is a click on it.
    for (int k = 0; k < 26; ++k) {
        auto *key = static_cast<PicturePanel *>(widget(nth(Ctl::A, k)));
        auto *shortcut = new QShortcut(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + k)), key);
        connect(shortcut, &QShortcut::activated, key, &PicturePanel::click);
        m_keyShortcuts[std::size_t(k)] = shortcut;
    }
    // The page buttons' shortcuts belong to them: they work only while the buttons are shown.
    const auto pageKeys = [this](Ctl button, Qt::Key arrow, Qt::Key page) {
        auto *b = static_cast<QPushButton *>(widget(button));
        auto *shortcut = new QShortcut(b);
        shortcut->setKeys({QKeyCombination(Qt::AltModifier, arrow), QKeyCombination(Qt::AltModifier, page)});
        connect(shortcut, &QShortcut::activated, b, &QPushButton::click);
        QStringList written;
        for (const QKeySequence &k : shortcut->keys())
            written << k.toString(QKeySequence::NativeText);
        b->setToolTip(written.join(u", "_s));
    };
    pageKeys(Ctl::Command11, Qt::Key_Left, Qt::Key_PageUp);
    pageKeys(Ctl::Command12, Qt::Key_Right, Qt::Key_PageDown);
}

bool Form1::inView(Ctl c) const
{
    return rect().contains(widget(c)->geometry().center());
}

void Form1::updateReach()
{
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Ctl>(i);
        const Qt::FocusPolicy own = m_focusPolicies[std::size_t(i)];
        if (own != Qt::NoFocus)
            widget(c)->setFocusPolicy(inView(c) ? own : Qt::NoFocus);
    }
    for (int k = 0; k < 26; ++k)
        m_keyShortcuts[std::size_t(k)]->setEnabled(inView(nth(Ctl::A, k)));
}

void Form1::announceDisplay()
{
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Ctl>(i);
        if (isDisplayPanel(c) && !widget(c)->isHidden())
            return m_announcer->announce(c);
    }
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built)
        updateReach();
}

void Form1::sizeBackingStoreForTallest()
{
    // The window's backing store on X11 keeps its memory while the window shrinks
    // by less than half and makes new memory whenever it grows: on a large screen
    // scale that, and painting the whole window into fresh memory, took two frames
    // the first time the learn state grew the window to its tallest. Made once
    // for the tallest window, it grows into memory it already has. Done after the
    // first frame, which it would delay; the whole window is painted again.
    if (QBackingStore *store = backingStore(); store && isVisible()) {
        store->resize(QSize(width(), std::max(height(), twipsToPixels(kTallHeight))));
        update();
    }
}

QPlainTextEdit *Form1::textBox(Ctl c) const
{
    return static_cast<QPlainTextEdit *>(widget(c));
}

QCheckBox *Form1::checkBox(Ctl c) const
{
    return static_cast<QCheckBox *>(widget(c));
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_built) {
        // The frame an earlier start painted, at once; the controls are built
        // as soon as it is on the screen.
        if (m_lastFrame.size() == size() * devicePixelRatio()) {
            m_lastFrame.setDevicePixelRatio(devicePixelRatio());
            painter.drawImage(QPointF(0, 0), m_lastFrame);
        } else {
            painter.fillRect(rect(), colourOf(kWindowBack, palette()));
        }
        QTimer::singleShot(0, this, &Form1::buildOnce);
        return;
    }
    if (!std::exchange(m_firstPainted, true)) {
        // Once the first frame is on the screen, each apart so that input between
        // them is taken. The icon, made ready with the first frame's pictures, first.
        QTimer::singleShot(0, this, [this] {
            const assets::Picture &icon = *assets::pictureFor("Form1");
            setWindowIcon(
                QIcon(QPixmap::fromImage(PictureSource::instance().image(icon, QSize(icon.width, icon.height)))));
        });
        QTimer::singleShot(0, this, [this] { widget(kMadeLate); });
        QTimer::singleShot(0, this, &Form1::sizeBackingStoreForTallest);
        QTimer::singleShot(0, this, &Form1::firstFrameShown);
    }
    painter.fillRect(rect(), colourOf(kWindowBack, palette()));
}

bool Form1::visible(Ctl c) const
{
    // The control's own flag, as the logic set it, whether or not the window is shown.
    return !widget(c)->isHidden();
}

void Form1::setVisible(Ctl c, bool on)
{
    widget(c)->setVisible(on);
    if (c == Ctl::Text1)
        showCode();
}

void Form1::setCaption(Ctl c, const QString &caption)
{
    static_cast<QAbstractButton *>(widget(c))->setText(caption);
}

void Form1::setBackColor(Ctl c, VbColor color)
{
    QWidget *w = widget(c);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Button, colourOf(color, palette()));
    w->setPalette(pal);
}

void Form1::setTop(Ctl c, int twips)
{
    QWidget *w = widget(c);
    w->move(w->x(), twipsToPixels(twips));
    updateReach();
}

int Form1::value(Ctl c) const
{
    switch (checkBox(c)->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

void Form1::setValue(Ctl c, int value)
{
    checkBox(c)->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

void Form1::setEnabled(Ctl c, bool on)
{
    widget(c)->setEnabled(on);
}

QString Form1::text(Ctl c) const
{
    return withCrLf(textBox(c)->document()->toRawText());
}

void Form1::setText(Ctl c, const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    textBox(c)->setPlainText(plain);
}

void Form1::setSelStart(Ctl c, int start)
{
    QPlainTextEdit *edit = textBox(c);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(documentPosition(*edit->document(), start));
    edit->setTextCursor(cursor);
}

void Form1::setSelLength(Ctl c, int length)
{
    QPlainTextEdit *edit = textBox(c);
    const QTextDocument &doc = *edit->document();
    QTextCursor cursor = edit->textCursor();
    const int start = cursor.selectionStart();
    const int startUnits = logicalPosition(doc, start);
    cursor.setPosition(start);
    cursor.setPosition(documentPosition(doc, startUnits + std::max(0, length)), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

void Form1::setFocus(Ctl c)
{
    widget(c)->setFocus(Qt::OtherFocusReason);
}

void Form1::copySelection(Ctl c)
{
    const QString selected = textBox(c)->textCursor().selectedText();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(withLineFeeds(selected), QClipboard::Clipboard);
}

void Form1::setWindowHeight(int twips)
{
    // The height given is the outer one; whatever the frame takes comes off the client area.
    const int frame = frameGeometry().height() - geometry().height();
    setFixedHeight(std::max(1, twipsToPixels(twips) - frame));
}

} // namespace tutor
