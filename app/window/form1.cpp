#include "form1.h"

#include "accessibility.h"
#include "catalogue.h"
#include "compactcheckbox.h"
#include "keyboardreach.h"
#include "keyframes.h"
#include "layout.h"
#include "picturepanel.h"
#include "picturesource.h"
#include "practicebox.h"
#include "practicelookup.h"
#include "pushbutton.h"
#include "training.h"
#include "units.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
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
    setFont(layoutFont(kWindowFontTenths, false));
}

Form1::~Form1()
{
    if (!m_built)
        return;
    // The check box must not call into the logic while the children are torn down,
    // nor the practice box ask for its code.
    checkBox(Ctl::Check1)->disconnect(this);
    textBox(Ctl::Text1)->disconnect(this);
    textBox(Ctl::Text1)->disconnect(m_lookup);
}

void Form1::build()
{
    if (std::exchange(m_built, true))
        return;
    for (const ControlSpec &row : controlTable())
        make(row);
    std::vector<const ControlSpec *> tabOrder;
    for (const ControlSpec &row : controlTable())
        if (row.tab >= 0)
            tabOrder.push_back(&row);
    std::sort(tabOrder.begin(), tabOrder.end(), [](auto *a, auto *b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(widget(tabOrder[i - 1]->id), widget(tabOrder[i]->id));

    // Behind every picture, where it catches no click.
    m_announcer = new Announcer(this);
    m_announcer->lower();
    m_announcer->setVisible(true);

    // Over the keys, under every button and text box; it takes no click either.
    std::array<QRect, 26> keys;
    for (int k = 0; k < 26; ++k)
        keys[std::size_t(k)] = widget(nth(Ctl::A, k))->geometry();
    m_keyFrames = new KeyFrames(keys, this);
    m_keyFrames->stackUnder(widget(Ctl::Text2));
    m_keyFrames->setVisible(true);
    auto *practice = static_cast<PracticeBox *>(textBox(Ctl::Text1));
    m_lookup = new PracticeLookup(*practice, *m_keyFrames);
    connect(practice, &QPlainTextEdit::textChanged, this, [this] { m_asStarted = false; });

    m_reach = new KeyboardReach(*this, m_widgets);
    m_training = new Training(*this, *m_keyFrames, *m_lookup);
    connect(this, &Form1::firstFrameShown, m_training, &Training::openStore);
    m_form.Form_Load();
    m_training->windowChanged();
    practice->setFocus();
    m_asStarted = true;
}

QRect Form1::exerciseArea() const
{
    return widget(Ctl::Show_A)->geometry();
}

QWidget *Form1::focusAfterTraining() const
{
    return widget(Ctl::Text1);
}

void Form1::beforeClick()
{
    m_asStarted = false;
    m_training->leave();
}

void Form1::afterClick()
{
    m_training->windowChanged();
}

void Form1::make(const ControlSpec &row)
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
            beforeClick();
            m_form.click(id);
            afterClick();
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
            beforeClick();
            m_form.Check1_Click();
            afterClick();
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
                beforeClick();
                m_form.click(id, index);
                afterClick();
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
    // Whether or not the window is shown already: a child made after its window
    // is shown is not shown with it.
    w->setVisible(row.visible);
    m_widgets[std::size_t(indexOf(id))] = w;
}

bool Form1::inView(Ctl c) const
{
    return m_reach->inView(c);
}

std::optional<Ctl> Form1::displayed() const
{
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Ctl>(i);
        if (isDisplayPanel(c) && !widget(c)->isHidden())
            return c;
    }
    return std::nullopt;
}

void Form1::announceDisplay()
{
    if (const std::optional<Ctl> c = displayed())
        m_announcer->announce(*c);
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
    painter.fillRect(rect(), colourOf(kWindowBack, palette()));
    if (m_built && !std::exchange(m_firstPainted, true)) {
        // Once the first frame is on the screen, each apart so that input between
        // them is taken.
        QTimer::singleShot(0, this, &Form1::sizeBackingStoreForTallest);
        QTimer::singleShot(0, this, &Form1::firstFrameShown);
    }
}

bool Form1::visible(Ctl c) const
{
    // The control's own flag, as the logic set it, whether or not the window is shown.
    return !widget(c)->isHidden();
}

void Form1::setVisible(Ctl c, bool on)
{
    widget(c)->setVisible(on);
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
    m_reach->reach();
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
