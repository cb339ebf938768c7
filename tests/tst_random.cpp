// Thousands of random sequences of what a user can do, played on the real window
// (offscreen) and checked after every event against a small model of the tutor.
// The model knows the tutor only from its tables: which panel each section button
// opens, the page sequences and how they end, and what the two states show; and,
// from the dictionary's own file, the Quick code that the keys are framed with for
// the character the practice box's cursor follows; and of the training beside the
// tutor, when its button is on show and that any click on the tutor's own controls
// leaves it. It shares no code with the handlers or the program's code table. After every event the window must agree
// with the model and keep the invariants that hold whatever the user did.
//
// On a failure the test prints its seed, the event that failed, and the shortest
// sequence of events it could find that still fails: the prefix up to the failure,
// then with every run of events removed that is not needed to make it fail.
//
//   tst_random                                  seeds 1 to 20, 2,000 events each
//   tst_random --first-seed 1001 --seeds 200    the soak run (ctest label "soak")
//   tst_random --first-seed 7 --seeds 1         one seed again
//   tst_random --events 10000                   longer sequences

#include "application.h"
#include "form1.h"
#include "keyframes.h"
#include "offscreen.h"
#include "startedwindow.h"
#include "training.h"
#include "trainingview.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <optional>

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

struct RunSettings
{
    quint32 firstSeed = 1;
    int seeds = 20;
    int events = 2000;
};
RunSettings g_run;

// ---- names ----

QString nameString(std::optional<Ctl> c)
{
    return c ? nameString(*c) : u"nothing"_s;
}

Ctl named(const QString &name)
{
    const auto c = controlNamed(name);
    if (!c)
        qFatal("no control named %s", qPrintable(name));
    return *c;
}

QList<Ctl> numbered(const QString &prefix, int from, int to)
{
    QList<Ctl> out;
    for (int i = from; i <= to; ++i)
        out << named(prefix + QString::number(i));
    return out;
}

QList<Ctl> lettered(const QString &prefix, QStringView letters)
{
    QList<Ctl> out;
    for (QChar l : letters)
        out << named(prefix + l);
    return out;
}

const QString kAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;

// ---- the tutor's tables ----

// Window heights in pixels: twips / 15, frame included. At start the window has
// the layout's client height (7704 twips, 513.6 pixels) plus whatever the frame takes.
constexpr int kStartClientHeight = 514;
constexpr int kLearnHeight = 360; // 5400 twips
constexpr int kTallHeight = 553;  // 8295 twips

// The five section flags, in this order.
enum Flag { InLesson1, InLesson2, InDrill, InDemo, InRadicals, FlagCount };

struct PagedSection
{
    QString name;
    Flag flag;
    QList<Ctl> pages;
    bool wraps; // at its last page, Next shows the first page and ends the section
};

const QList<PagedSection> &pagedSections()
{
    static const QList<PagedSection> sections{
        {u"lesson 1"_s, InLesson1, numbered(u"Image"_s, 3, 9), true},
        {u"lesson 2"_s, InLesson2, numbered(u"Image"_s, 10, 23), true},
        {u"drill"_s, InDrill, numbered(u"Wk"_s, 1, 24) + numbered(u"DM"_s, 2, 13), true},
        {u"demonstration"_s, InDemo, {Ctl::DMA, Ctl::DMB}, false},
        {u"radicals"_s, InRadicals, numbered(u"HD"_s, 1, 11), true},
    };
    return sections;
}

struct SectionButton
{
    Ctl button;
    Ctl panel;       // what it shows
    int section;     // index into pagedSections(), or -1 when it has no pages
    int outerHeight; // pixels
    QString previousCaption;
    QString nextCaption;
};

// Left to right.
const QList<SectionButton> &sectionButtons()
{
    static const QList<SectionButton> buttons{
        {Ctl::Command4, Ctl::Text2, -1, kLearnHeight, {}, {}},
        {Ctl::Command5, Ctl::Image2, -1, kLearnHeight, {}, {}},
        {Ctl::Command6, Ctl::Image3, 0, kLearnHeight, u"上頁"_s, u"下頁"_s},
        {Ctl::Command7, Ctl::Image10, 1, kLearnHeight, u"上頁"_s, u"下頁"_s},
        {Ctl::Command8, Ctl::Wk1, 2, kLearnHeight, u"上頁"_s, u"下頁"_s},
        {Ctl::Command13, Ctl::S1, -1, kTallHeight, {}, {}},
        {Ctl::Command9, Ctl::DMA, 3, kLearnHeight, u"首碼"_s, u"尾碼"_s},
        {Ctl::Command10, Ctl::HD1, 4, kLearnHeight, u"上頁"_s, u"下頁"_s},
    };
    return buttons;
}

const SectionButton *sectionButton(Ctl c)
{
    for (const SectionButton &b : sectionButtons())
        if (b.button == c)
            return &b;
    return nullptr;
}

bool isKey(Ctl c)
{
    return indexOf(c) >= indexOf(Ctl::A) && indexOf(c) <= indexOf(Ctl::Z);
}

bool isDisplayPanel(Ctl c)
{
    return c == Ctl::Text2 || (c != Ctl::Image1 && !isKey(c) && indexOf(c) > indexOf(Ctl::Text2));
}

// Which control a click at a point reaches, front to back: push buttons, the check
// box and the text boxes lie above every picture panel.
const QList<Ctl> &frontToBack()
{
    static const QList<Ctl> order = [] {
        QList<Ctl> o{Ctl::Command13, Ctl::Command12, Ctl::Command11, Ctl::Check1,   Ctl::Command10,
                     Ctl::Command9,  Ctl::Command8,  Ctl::Command7,  Ctl::Command6, Ctl::Command5,
                     Ctl::Command4,  Ctl::Command3,  Ctl::Command2,  Ctl::Command1, Ctl::Text1,
                     Ctl::Text2,     Ctl::DMB,       Ctl::DMA,       Ctl::S0,       Ctl::S1};
        QString backwards = kAlphabet;
        std::reverse(backwards.begin(), backwards.end());
        const auto reversed = [](QList<Ctl> l) {
            std::reverse(l.begin(), l.end());
            return l;
        };
        o << lettered(u"S"_s, backwards) << reversed(numbered(u"HD"_s, 1, 11)) << reversed(numbered(u"DM"_s, 1, 13))
          << reversed(numbered(u"Wk"_s, 1, 24)) << reversed(numbered(u"Image"_s, 2, 23))
          << lettered(u"Show_"_s, backwards) << lettered(QString(), u"MNBVCXZLKJHGFDSAPOIUYTREWQ") << Ctl::Image1;
        Q_ASSERT(o.size() == kControlCount);
        return o;
    }();
    return order;
}

// The Quick code of every character that has one: the input methods' where they
// take another than the dictionary, else the first and last letters of its Cangjie
// code in the dictionary.
const QHash<char32_t, QString> &quickCodes()
{
    static const QHash<char32_t, QString> codes = [] {
        QHash<char32_t, QString> out;
        QFile file(QStringLiteral(TUTOR_KCANGJIE_FILE));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the dictionary's Cangjie codes are missing");
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() != 3 || f[1] != "kCangjie")
                continue;
            const char32_t c = char32_t(f[0].mid(2).toUInt(nullptr, 16));
            const QString theirs = tutor::training::Deck::inputMethodCode(c);
            out.insert(c, !theirs.isEmpty()
                              ? theirs
                              : QString::fromLatin1(f[2].left(1) + (f[2].size() > 1 ? f[2].right(1) : QByteArray())));
        }
        return out;
    }();
    return codes;
}

// ---- the model ----

class Model
{
public:
    // Set to make the model wrong on purpose, to prove that a wrong window is caught.
    bool forgetsThatClearUnticks = false;
    int frame = 0; // what the window's frame adds to the client height

    std::optional<Ctl> panel; // the display panel on show
    bool pageButtons = false;
    bool learn = false;
    std::array<int, FlagCount> flags{};
    QString command3 = u"學習"_s;
    QString command11 = u"上頁"_s;
    QString command12 = u"下頁"_s;
    std::optional<Ctl> highlighted;
    bool checked = false;
    bool checkEnabled = true;
    int outerHeight = 0;
    QString text;             // the practice text, a line break as "\n"
    QString clipboard;        // plain text, a line break as "\n"
    bool allSelected = false; // by 複 製; otherwise the cursor stands at the end of the text
    bool training = false;

    QMap<QString, int> *reached = nullptr; // which rules were exercised

    bool isVisible(Ctl c) const
    {
        switch (c) {
        case Ctl::Command1:
        case Ctl::Command2:
        case Ctl::Text1: return !learn;
        case Ctl::Command11:
        case Ctl::Command12: return pageButtons;
        case Ctl::Command3:
        case Ctl::Check1:
        case Ctl::Image1: return true;
        default: break;
        }
        if (sectionButton(c))
            return learn;
        if (isKey(c))
            return true;
        return panel == c;
    }

    int command3Top() const { return learn ? 288 : 464; }

    // The training's button: over the banner while it is in view in practice state,
    // over the exercise's corner while training.
    bool trainingButton() const { return training || (!learn && !panel); }
    QRect trainingButtonRect() const { return training ? QRect(470, 4, 106, 22) : QRect(262, 228, 146, 24); }

    void toggleTraining()
    {
        if (training)
            training = false;
        else if (!learn)
            training = true, note(u"training entered"_s);
    }

    // The character whose code the keys are framed with, and the code: in practice
    // state, the one character selected or the last one typed (a variation selector
    // after it is part of it), if it has a code.
    std::optional<std::pair<char32_t, QString>> framed() const
    {
        if (learn)
            return std::nullopt;
        QList<uint> points = text.toUcs4();
        if (!points.isEmpty() && ((points.back() >= 0xFE00 && points.back() <= 0xFE0F) ||
                                  (points.back() >= 0xE0100 && points.back() <= 0xE01EF)))
            points.removeLast();
        if (points.isEmpty() || (allSelected && points.size() != 1))
            return std::nullopt;
        const auto code = quickCodes().constFind(char32_t(points.back()));
        if (code == quickCodes().cend())
            return std::nullopt;
        return std::pair(code.key(), code.value());
    }

    // A click that reached control c.
    void click(Ctl c)
    {
        if (isKey(c)) {
            clear();
            const QChar letter = kAlphabet[indexOf(c) - indexOf(Ctl::A)];
            panel = named((checked ? u"S"_s : u"Show_"_s) + letter);
            if (learn)
                note(u"a letter-shape chart in the letters section"_s);
            return;
        }
        if (const SectionButton *b = sectionButton(c))
            return open(*b);
        switch (c) {
        case Ctl::Check1:
            if (checkEnabled)
                toggleCheck();
            else
                note(u"a click on the disabled box"_s);
            return;
        case Ctl::Command1:
            clear();
            if (text.isEmpty()) {
                note(u"a copy of an empty box"_s);
            } else {
                clipboard = text;
                allSelected = true;
                if (framed())
                    note(u"the code of the one character selected"_s);
            }
            return;
        case Ctl::Command2:
            clear();
            if (checked && !forgetsThatClearUnticks) {
                checked = false;
                panel = Ctl::S0;
                note(u"a clear that unticks the box"_s);
            }
            text.clear();
            return;
        case Ctl::Command3: return learn ? toPractice() : toLearn();
        case Ctl::Command11: return previousPage();
        case Ctl::Command12: return nextPage();
        default: return; // the background, a display panel, a text box: no logic
        }
    }

    // The box changes its value, by a click or from the keyboard.
    void toggleCheck()
    {
        checked = !checked;
        clear();
        panel = checked ? Ctl::S1 : Ctl::S0;
    }

    // The one section whose pages are being turned; the page buttons are on show only then.
    const PagedSection *openSection() const
    {
        const PagedSection *open = nullptr;
        for (const PagedSection &s : pagedSections()) {
            if (flags[s.flag] == 1) {
                if (open)
                    qFatal("model: two sections open");
                open = &s;
            }
        }
        return open;
    }

    void note(const QString &rule)
    {
        if (reached)
            ++(*reached)[rule];
    }

private:
    void clear()
    {
        panel.reset();
        pageButtons = false;
    }

    void toLearn()
    {
        learn = true;
        outerHeight = kLearnHeight;
        command3 = u"重 設"_s;
        clear();
    }

    void toPractice()
    {
        if (!checkEnabled)
            note(u"back to practice from the letters section"_s);
        learn = false;
        highlighted.reset();
        outerHeight = kTallHeight;
        checkEnabled = true;
        checked = false;
        command3 = u"學 習"_s;
        clear();
    }

    void open(const SectionButton &b)
    {
        highlighted = b.button;
        flags = {};
        outerHeight = b.outerHeight;
        clear();
        panel = b.panel;
        if (b.section >= 0) {
            flags[pagedSections()[b.section].flag] = 1;
            pageButtons = true;
            command11 = b.previousCaption;
            command12 = b.nextCaption;
        }
        if (b.button == Ctl::Command13) {
            checked = true;
            checkEnabled = false;
        }
    }

    qsizetype pageOnShow(const PagedSection &s) const
    {
        const qsizetype at = panel ? s.pages.indexOf(*panel) : -1;
        if (at < 0)
            qFatal("model: page buttons on show without a page of the %s", qPrintable(s.name));
        return at;
    }

    void previousPage()
    {
        const PagedSection *s = openSection();
        if (!s)
            qFatal("model: page buttons on show with no section open");
        const qsizetype at = pageOnShow(*s);
        if (at == 0)
            note(u"Previous on a first page"_s);
        else
            panel = s->pages[at - 1];
    }

    void nextPage()
    {
        const PagedSection *s = openSection();
        if (!s)
            qFatal("model: page buttons on show with no section open");
        const qsizetype at = pageOnShow(*s);
        if (at + 1 < s->pages.size()) {
            panel = s->pages[at + 1];
        } else if (s->wraps) {
            note(u"the wrap of the "_s + s->name);
            clear();
            panel = s->pages.front();
            flags[s->flag] = 0;
        } else {
            note(u"Next on the demonstration's last page"_s);
        }
    }
};

// ---- events ----

struct Event
{
    enum class Kind : quint8 {
        Click,          // a click at a point of the window (the training's button among them)
        Type,           // click into the practice box, Ctrl+End, an input method commits text
        Return,         // the same, then Return
        Paste,          // the same, then Ctrl+V
        KeyboardToggle, // Tab until the box has the focus, then Space; below the window, Tab passes it
        TrainingToggle, // Ctrl+T
        TrainingKey,    // a letter typed while training: the next of the right code, or any
        TrainingEscape, // Esc while training
    };
    Kind kind = Kind::Click;
    QPoint at;
    QString text;
    bool settle = false; // let the window handle its pending events (and repaint) afterwards
};

QString escaped(const QString &s)
{
    QString out;
    for (QChar ch : s)
        out += ch == u'\n'                       ? u"\\n"_s
               : ch == u'\r'                     ? u"\\r"_s
               : ch == QChar::ParagraphSeparator ? u"\\u2029"_s
               : ch == QChar::LineSeparator      ? u"\\u2028"_s
                                                 : QString(ch);
    return out;
}

const QString kClipboardAtStart = u"剪貼簿原有的字\r\n第二行"_s;

// Odd seeds open their windows on the frame an earlier window kept, even seeds
// with nothing kept.
testing::StartKind g_startKind = testing::StartKind::First;

// One window and its model, side by side.
class Session
{
public:
    explicit Session(QMap<QString, int> *reached = nullptr, bool wrongModel = false)
        : m_window(testing::startTheWindow(g_startKind))
    {
        QGuiApplication::clipboard()->setText(kClipboardAtStart);
        m_ready = m_window != nullptr;
        if (!m_ready)
            return;
        m_model.frame = m_window->frameGeometry().height() - m_window->height();
        m_model.outerHeight = kStartClientHeight + m_model.frame;
        m_model.clipboard = kClipboardAtStart;
        m_model.reached = reached;
        m_model.forgetsThatClearUnticks = wrongModel;
        for (int i = 0; i < kControlCount; ++i)
            m_rects[std::size_t(i)] = w(Ctl(i))->geometry() & m_window->rect();
        m_plainButton = w(Ctl::Command4)->palette().color(QPalette::Button);
    }

    bool ready() const { return m_ready; }
    const Model &model() const { return m_model; }

    // What the last event played did, in words.
    const QString &lastDone() const { return m_lastDone; }

    // Plays one event on the window and the model. Returns false when the event
    // cannot be done in the state the model is in (which happens when events are
    // left out of a sequence); sets *failure when the window disagrees on the way.
    bool play(const Event &e, QString *failure)
    {
        switch (e.kind) {
        case Event::Kind::Click: {
            if (e.at.y() >= clientHeight() || !m_window->rect().contains(e.at))
                return false;
            if (m_model.trainingButton() && m_model.trainingButtonRect().contains(e.at)) {
                m_lastDone = u"click on the training's button at (%1, %2)"_s.arg(e.at.x()).arg(e.at.y());
                QPushButton *button = &m_window->training().button();
                if (m_window->childAt(e.at) != button) {
                    *failure = u"at (%1, %2) the training's button is not in front"_s.arg(e.at.x()).arg(e.at.y());
                    return true;
                }
                QTest::mouseClick(button, Qt::LeftButton, {}, button->mapFrom(m_window.get(), e.at));
                m_model.toggleTraining();
                break;
            }
            // The exercise over the display area is the training's own.
            if (m_model.training && m_window->training().view() &&
                m_window->training().view()->geometry().contains(e.at))
                return false;
            const std::optional<Ctl> front = frontAt(e.at);
            if (front && !reachable(*front))
                return false;
            m_lastDone = u"click on %1 at (%2, %3)"_s.arg(nameString(front)).arg(e.at.x()).arg(e.at.y());
            if (!clickAt(e.at, front, failure))
                return true;
            if (front && m_model.training) {
                m_model.training = false;
                m_model.note(u"a click that leaves training"_s);
            }
            if (front)
                m_model.click(*front);
            break;
        }
        case Event::Kind::Type:
        case Event::Kind::Return:
        case Event::Kind::Paste: {
            if (!reachable(Ctl::Text1))
                return false;
            m_lastDone = e.kind == Event::Kind::Type
                             ? u"type \"%1\" at the end of the practice box"_s.arg(escaped(e.text))
                         : e.kind == Event::Kind::Return ? u"Return at the end of the practice box"_s
                                                         : u"paste at the end of the practice box"_s;
            if (!clickAt(rect(Ctl::Text1).center(), Ctl::Text1, failure))
                return true;
            m_model.training = false;
            QWidget *box = w(Ctl::Text1);
            if (QApplication::focusWidget() != box) {
                *failure = u"a click into the practice box left the focus on "_s + focusName();
                return true;
            }
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            m_model.allSelected = false;
            if (e.kind == Event::Kind::Type) {
                QInputMethodEvent commit;
                commit.setCommitString(e.text);
                QApplication::sendEvent(box, &commit);
                m_model.text += e.text;
            } else if (e.kind == Event::Kind::Return) {
                QTest::keyClick(box, Qt::Key_Return);
                m_model.text += u'\n';
            } else {
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                // The box makes each line break of what it takes in one line break.
                m_model.text += QString(m_model.clipboard).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
                m_model.note(u"a paste"_s);
            }
            break;
        }
        case Event::Kind::KeyboardToggle: {
            if (!m_model.checkEnabled)
                return false;
            QWidget *box = w(Ctl::Check1);
            if (!reachable(Ctl::Check1)) {
                // Below the window's lower edge: a whole round of Tab never stops there,
                // nor on anything else out of view.
                m_lastDone = u"Tab round the window while the box lies below it"_s;
                m_model.training = false;
                for (int i = 0; i < 20; ++i) {
                    QWidget *from = QApplication::focusWidget();
                    QTest::keyClick(from ? from : m_window.get(), Qt::Key_Tab);
                    QWidget *now = QApplication::focusWidget();
                    for (int c = 0; c < kControlCount && failure->isEmpty(); ++c)
                        if (now == w(Ctl(c)) && !reachable(Ctl(c)))
                            *failure = u"Tab stopped on %1, out of view"_s.arg(nameString(Ctl(c)));
                }
                m_model.note(u"Tab passes over the box below the window"_s);
                break;
            }
            m_lastDone = u"Tab until the box has the focus, then Space"_s;
            m_model.training = false; // the first Tab leaves the exercise
            for (int i = 0; i < kControlCount && QApplication::focusWidget() != box; ++i) {
                QWidget *from = QApplication::focusWidget();
                QTest::keyClick(from ? from : m_window.get(), Qt::Key_Tab);
            }
            if (QApplication::focusWidget() != box) {
                *failure = u"Tab never reached the enabled box"_s;
                return true;
            }
            QTest::keyClick(box, Qt::Key_Space);
            m_model.toggleCheck();
            break;
        }
        case Event::Kind::TrainingToggle: {
            m_lastDone = u"Ctrl+T"_s;
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : m_window.get(), Qt::Key_T, Qt::ControlModifier);
            m_model.toggleTraining();
            break;
        }
        case Event::Kind::TrainingKey: {
            if (!m_model.training)
                return false;
            Training &training = m_window->training();
            QChar key = e.text.front();
            // Half of the keys are the right code's next letter.
            if (e.at.x() == 1 && training.trainer().current()) {
                const QString code = training.trainer().current()->code;
                const QString typed = training.trainer().typed();
                const bool wrong = training.trainer().judgement().state == tutor::training::Judgement::State::Wrong;
                // After a wrong key the whole code is typed again.
                const qsizetype at = wrong ? 0 : typed.size();
                key = code[std::min(at, code.size() - 1)];
            }
            m_lastDone = u"%1 typed while training"_s.arg(key);
            QTest::keyClick(training.view(), Qt::Key(Qt::Key_A + (key.unicode() - u'A')));
            if (training.trainer().judgement().state == tutor::training::Judgement::State::Wrong)
                m_model.note(u"a wrong key while training"_s);
            break;
        }
        case Event::Kind::TrainingEscape: {
            if (!m_model.training)
                return false;
            m_lastDone = u"Esc while training"_s;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            m_model.training = false;
            break;
        }
        }
        if (e.settle)
            QCoreApplication::processEvents();
        return true;
    }

    // A random event that can be played now. While the page buttons are on show it
    // now and then turns pages for a run of up to 80 clicks, mostly forwards, so that
    // even the 36 drill pages get paged to their end.
    Event randomEvent(QRandomGenerator &rng)
    {
        struct Option
        {
            int weight;
            std::function<Event()> make;
        };
        QList<Option> options;
        const auto clickIn = [&](QRect r) {
            Event e;
            e.at = QPoint(r.left() + int(rng.bounded(r.width())), r.top() + int(rng.bounded(r.height())));
            return e;
        };
        const auto clickOn = [&](Ctl c) { return clickIn(rect(c)); };
        const auto pick = [&](const QList<Ctl> &from) { return from[qsizetype(rng.bounded(int(from.size())))]; };

        static const QList<Ctl> keys = lettered(QString(), kAlphabet);
        QList<Ctl> sections;
        for (const SectionButton &b : sectionButtons())
            if (reachable(b.button))
                sections << b.button;

        if (!reachable(Ctl::Command12))
            m_pagingRun = 0;
        else if (m_pagingRun == 0 && rng.bounded(4) == 0)
            // The demonstration has two pages and never ends: a short run does.
            m_pagingRun = 1 + int(rng.bounded(m_model.flags[InDemo] == 1 ? 4 : 80));
        if (m_pagingRun > 0) {
            --m_pagingRun;
            Event e = clickOn(rng.bounded(100) < 85 ? Ctl::Command12 : Ctl::Command11);
            e.settle = rng.bounded(32) == 0;
            return e;
        }

        if (reachable(Ctl::Q) && reachable(Ctl::M))
            options.append({25, [&] { return clickOn(pick(keys)); }});
        if (reachable(Ctl::Check1))
            options.append({6, [&] { return clickOn(Ctl::Check1); }});
        for (Ctl c : {Ctl::Command1, Ctl::Command2})
            if (reachable(c))
                options.append({4, [&, c] { return clickOn(c); }});
        options.append({6, [&] { return clickOn(Ctl::Command3); }});
        if (!sections.isEmpty())
            options.append({30, [&] { return clickOn(pick(sections)); }});
        if (reachable(Ctl::Command12)) {
            options.append({20, [&] { return clickOn(Ctl::Command12); }});
            options.append({10, [&] { return clickOn(Ctl::Command11); }});
        }
        if (!m_model.training)
            options.append({4, [&] { return clickIn(rect(Ctl::Image1)); }}); // whatever lies in the display area
        if (m_model.trainingButton())
            options.append({3, [&] { return clickIn(m_model.trainingButtonRect()); }});
        options.append({3, [&] {
                            Event e;
                            e.kind = Event::Kind::TrainingToggle;
                            return e;
                        }});
        if (m_model.training) {
            options.append({40, [&] {
                                Event e;
                                e.kind = Event::Kind::TrainingKey;
                                e.text = QString(kAlphabet[qsizetype(rng.bounded(26))]);
                                e.at = QPoint(int(rng.bounded(2)), 0);
                                return e;
                            }});
            options.append({2, [&] {
                                Event e;
                                e.kind = Event::Kind::TrainingEscape;
                                return e;
                            }});
        }
        if (reachable(Ctl::Text1)) {
            options.append({14, [&] {
                                Event e;
                                e.kind = Event::Kind::Type;
                                e.text = randomText(rng);
                                return e;
                            }});
            options.append({4, [&] {
                                Event e;
                                e.kind = Event::Kind::Return;
                                return e;
                            }});
            if (m_model.text.size() + m_model.clipboard.size() < 4000)
                options.append({3, [&] {
                                    Event e;
                                    e.kind = Event::Kind::Paste;
                                    return e;
                                }});
        }
        if (m_model.checkEnabled)
            options.append({2, [&] {
                                Event e;
                                e.kind = Event::Kind::KeyboardToggle;
                                return e;
                            }});

        int total = 0;
        for (const Option &o : options)
            total += o.weight;
        int roll = int(rng.bounded(total));
        for (const Option &o : options) {
            if (roll < o.weight) {
                Event e = o.make();
                e.settle = rng.bounded(32) == 0;
                return e;
            }
            roll -= o.weight;
        }
        Q_UNREACHABLE();
    }

    // Where the window differs from the model or breaks an invariant; empty if nowhere.
    QString check() const
    {
        // What the change of the practice box asked for, as the window's next
        // turn of its event loop does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QStringList problems;
        const auto expect = [&](bool ok, const QString &what) {
            if (!ok)
                problems << what;
        };
        const FormState &s = m_window->state();
        const std::array<qint16, FlagCount> flags{s.InLesson1, s.InLesson2, s.InDrill, s.InDemo, s.InRadicals};

        // Invariants: what holds whatever the user did.
        QList<Ctl> onShow;
        for (int i = 0; i < kControlCount; ++i)
            if (isDisplayPanel(Ctl(i)) && !w(Ctl(i))->isHidden())
                onShow << Ctl(i);
        QStringList names;
        for (Ctl c : onShow)
            names << nameString(c);
        expect(onShow.size() <= 1, u"several display panels on show: "_s + names.join(u", "));
        for (qint16 f : flags)
            expect(f == 0 || f == 1, u"a section flag holds %1"_s.arg(f));
        if (!w(Ctl::Command11)->isHidden() || !w(Ctl::Command12)->isHidden()) {
            const PagedSection *open = nullptr;
            int set = 0;
            for (const PagedSection &p : pagedSections())
                if (flags[p.flag] == 1) {
                    ++set;
                    open = &p;
                }
            expect(set == 1, u"page buttons on show with %1 section flags set"_s.arg(set));
            if (set == 1)
                expect(onShow.size() == 1 && open->pages.contains(onShow.front()),
                       u"page buttons on show for the %1, but on show is: %2"_s.arg(open->name, names.join(u", ")));
        }
        expect(w(Ctl::Image1)->isVisible() && w(Ctl::Image1)->geometry() == QRect(0, 0, 585, 285),
               u"the background picture is not in its place"_s);
        static const QString rows[] = {u"QWERTYUIOP"_s, u"ASDFGHJKL"_s, u"ZXCVBNM"_s};
        static const int firstLeft[] = {16, 32, 64};
        static const int top[] = {344, 400, 456};
        for (int r = 0; r < 3; ++r) {
            for (int place = 0; place < int(rows[r].size()); ++place) {
                const QWidget *key = w(named(QString(rows[r][place])));
                expect(key->isVisible() && key->geometry() == QRect(firstLeft[r] + 56 * place, top[r], 57, 57),
                       u"key %1 is not in its place"_s.arg(rows[r][place]));
            }
        }
        expect(w(Ctl::DM1)->isHidden(), u"DM1 is on show"_s);
        const bool practice = s.LearnMode == 0;
        for (Ctl c : {Ctl::Command1, Ctl::Text1, Ctl::Command2})
            expect(w(c)->isHidden() != practice,
                   nameString(c) + (practice ? u" hidden in practice state"_s : u" on show in learn state"_s));
        QList<Ctl> highlighted;
        for (const SectionButton &b : sectionButtons()) {
            expect(w(b.button)->isHidden() == practice,
                   nameString(b.button) + (practice ? u" on show in practice state"_s : u" hidden in learn state"_s));
            const QColor back = w(b.button)->palette().color(QPalette::Button);
            if (back == QColor(255, 192, 128))
                highlighted << b.button;
            else
                expect(back == m_plainButton, nameString(b.button) + u" is neither plain nor highlighted"_s);
        }
        expect(highlighted.size() <= 1, u"several section buttons highlighted"_s);
        expect(!practice || highlighted.isEmpty(), u"a section button highlighted in practice state"_s);
        const auto *box = static_cast<const QCheckBox *>(w(Ctl::Check1));
        expect(box->isEnabled() || box->checkState() == Qt::Checked, u"the box is disabled but not ticked"_s);

        // The model.
        const auto differ = [&](const QString &what, const auto &window, const auto &model) {
            if (!(window == model))
                problems << u"%1: the window has %2, the model %3"_s.arg(what, toText(window), toText(model));
        };
        differ(u"display panel"_s, onShow.isEmpty() ? std::optional<Ctl>() : onShow.front(), m_model.panel);
        differ(u"page buttons on show"_s, !w(Ctl::Command11)->isHidden(), m_model.pageButtons);
        differ(u"Command12 on show like Command11"_s, !w(Ctl::Command12)->isHidden(), !w(Ctl::Command11)->isHidden());
        for (const PagedSection &p : pagedSections())
            differ(u"flag of the "_s + p.name, int(flags[p.flag]), m_model.flags[p.flag]);
        differ(u"LearnMode"_s, int(s.LearnMode), m_model.learn ? 1 : 0);
        differ(u"outer height"_s, m_window->frameGeometry().height(), m_model.outerHeight);
        differ(u"Command3 caption"_s, caption(Ctl::Command3), m_model.command3);
        differ(u"Command3 top"_s, w(Ctl::Command3)->y(), m_model.command3Top());
        differ(u"Command11 caption"_s, caption(Ctl::Command11), m_model.command11);
        differ(u"Command12 caption"_s, caption(Ctl::Command12), m_model.command12);
        differ(u"highlighted"_s, highlighted.isEmpty() ? std::optional<Ctl>() : highlighted.front(),
               m_model.highlighted);
        differ(u"box ticked"_s, box->checkState() == Qt::Checked, m_model.checked);
        differ(u"box enabled"_s, box->isEnabled(), m_model.checkEnabled);
        differ(u"practice text"_s, m_window->text(Ctl::Text1),
               QString(m_model.text).replace(u'\n', QLatin1StringView("\r\n")));
        differ(u"clipboard"_s, QGuiApplication::clipboard()->text(), m_model.clipboard);
        const KeyFrames &frames = m_window->keyFrames();
        differ(u"the frames over the keys on show"_s, frames.isVisible(), true);
        const auto framed = m_model.framed();
        const QString code = framed ? framed->second : QString();
        Training &training = m_window->training();
        differ(u"training"_s, training.active(), m_model.training);
        differ(u"the training's button on show"_s, training.button().isVisible(), m_model.trainingButton());
        if (training.button().isVisible())
            differ(u"the training's button's place"_s, training.button().geometry(), m_model.trainingButtonRect());
        differ(u"the exercise on show"_s, training.view() && training.view()->isVisible(), m_model.training);
        if (m_model.training) {
            // The keys framed are the code of the character shown, once a key was wrong.
            const TrainingScreen &screen = training.view()->screen();
            const bool wrong = screen.kind == TrainingScreen::Kind::Exercise && screen.wrong;
            const tutor::training::Card *card =
                wrong ? tutor::training::Deck::builtIn().find(char32_t(screen.character.toUcs4().value(0))) : nullptr;
            const QString shown = card ? card->code : QString();
            differ(u"keys framed while training"_s,
                   frames.first() ? nameString(frames.first()) + nameString(frames.last()) : QString(),
                   shown.isEmpty()
                       ? QString()
                       : nameString(named(shown.left(1))) + (shown.size() > 1 ? shown.right(1) : u"nothing"_s));
            differ(u"a key crossed out while training"_s, frames.marked().has_value(), wrong);
        } else {
            differ(u"keys framed"_s,
                   frames.first() ? nameString(frames.first()) + nameString(frames.last()) : QString(),
                   framed ? nameString(named(code.left(1))) + (code.size() > 1 ? code.right(1) : u"nothing"_s)
                          : QString());
            differ(u"a key crossed out"_s, frames.marked().has_value(), false);
        }
        const QString said = QAccessible::queryAccessibleInterface(w(Ctl::Text1))->text(QAccessible::Description);
        differ(u"what a screen reader reads of the practice box"_s, said.section(u' ', 0, 1),
               framed ? QString::fromUcs4(&framed->first, 1) + u' ' + code : QString());
        return problems.join(u"; ");
    }

private:
    static QString toText(bool b) { return b ? u"yes"_s : u"no"_s; }
    static QString toText(int i) { return QString::number(i); }
    static QString toText(const QString &s) { return u'"' + escaped(s.size() > 60 ? s.left(60) + u"…" : s) + u'"'; }
    static QString toText(std::optional<Ctl> c) { return nameString(c); }
    static QString toText(const QRect &r)
    {
        return u"(%1, %2, %3 x %4)"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    static QString randomText(QRandomGenerator &rng)
    {
        static const QStringList fixed{u"速成"_s, u"輸入法"_s,     u"a"_s,       u"Tamlo "_s, u"。"_s,          u"𠀀"_s,
                                       u"😀"_s,    u"甲\u00A0乙"_s, u"e\u0301"_s, u"彎"_s,     u"中\U000E0100"_s};
        if (rng.bounded(2) == 0)
            return fixed[qsizetype(rng.bounded(int(fixed.size())))];
        QString out;
        const int n = 1 + int(rng.bounded(8));
        for (int i = 0; i < n; ++i) {
            // Mostly common characters, some beyond the basic plane (CJK extension B).
            const char32_t c = rng.bounded(5) == 0 ? 0x20000 + rng.bounded(0xA6E0) : 0x4E00 + rng.bounded(0x5200);
            out += QString::fromUcs4(&c, 1);
        }
        return out;
    }

    QWidget *w(Ctl c) const { return m_window->widget(c); }
    QString caption(Ctl c) const { return static_cast<const QAbstractButton *>(w(c))->text(); }
    int clientHeight() const { return m_model.outerHeight - m_model.frame; }

    QString focusName() const
    {
        QWidget *f = QApplication::focusWidget();
        for (int i = 0; f && i < kControlCount; ++i)
            if (f == w(Ctl(i)) || w(Ctl(i))->isAncestorOf(f))
                return nameString(Ctl(i));
        return f ? QString::fromLatin1(f->metaObject()->className()) : u"nothing"_s;
    }

    QRect rect(Ctl c) const
    {
        QRect r = m_rects[std::size_t(indexOf(c))];
        if (c == Ctl::Command3)
            r.moveTop(m_model.command3Top());
        return r;
    }

    // In view: on show, and wholly inside the window's current height.
    bool reachable(Ctl c) const { return m_model.isVisible(c) && rect(c).bottom() < clientHeight(); }

    std::optional<Ctl> frontAt(QPoint p) const
    {
        for (Ctl c : frontToBack())
            if (m_model.isVisible(c) && rect(c).contains(p))
                return c;
        return std::nullopt;
    }

    // Clicks where the user clicks; the window must agree with the model on what is there.
    bool clickAt(QPoint p, std::optional<Ctl> expected, QString *failure)
    {
        QWidget *hit = m_window->childAt(p);
        QWidget *want = expected ? w(*expected) : nullptr;
        if (hit != want && !(want && hit && want->isAncestorOf(hit))) {
            *failure = u"at (%1, %2) the window has %3 in front, the model %4"_s.arg(p.x()).arg(p.y()).arg(
                hit ? hit->objectName() + u' ' + QString::fromLatin1(hit->metaObject()->className()) : u"nothing"_s,
                nameString(expected));
            return false;
        }
        QWidget *target = hit ? hit : m_window.get();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(m_window.get(), p));
        return true;
    }

    std::unique_ptr<Form1> m_window;
    Model m_model;
    bool m_ready = false;
    QString m_lastDone;
    int m_pagingRun = 0; // page turns still to come in the current run
    std::array<QRect, kControlCount> m_rects{};
    QColor m_plainButton;
};

struct Failure
{
    qsizetype at = -1; // index of the event after which the window was wrong
    QString what;
};

// Plays events on a fresh window, skipping those that cannot be done; stops at the first failure.
Failure replay(const QList<Event> &events, bool wrongModel, QStringList *log = nullptr)
{
    Session session(nullptr, wrongModel);
    if (!session.ready())
        return {0, u"the window did not become active"_s};
    for (qsizetype i = 0; i < events.size(); ++i) {
        QString failure;
        const bool played = session.play(events[i], &failure);
        if (log)
            *log << (played ? session.lastDone() : u"(cannot be done here; left out)"_s);
        if (!played)
            continue;
        if (failure.isEmpty())
            failure = session.check();
        if (!failure.isEmpty())
            return {i, failure};
    }
    return {};
}

// Leaves out runs of events, halving the run length, for as long as the rest still fails.
QList<Event> shrink(QList<Event> events, bool wrongModel)
{
    QElapsedTimer budget;
    budget.start();
    for (qsizetype run = events.size() / 2; run >= 1; run /= 2) {
        for (qsizetype from = 0; from < events.size() && budget.elapsed() < 120'000;) {
            QList<Event> fewer = events;
            fewer.remove(from, std::min(run, fewer.size() - from));
            const Failure f = replay(fewer, wrongModel);
            if (f.at >= 0)
                events = fewer.first(f.at + 1);
            else
                from += run;
        }
    }
    return events;
}

struct Outcome
{
    bool passed = true;
    QString report;
    QList<Event> shrunk;
};

// Plays one seed; on a failure shrinks it and writes the report.
Outcome playSeed(quint32 seed, int count, QMap<QString, int> *reached, bool wrongModel = false)
{
    g_startKind = seed % 2 ? testing::StartKind::Kept : testing::StartKind::First;
    QRandomGenerator rng(seed);
    QList<Event> played;
    Failure failure;
    {
        Session session(reached, wrongModel);
        if (!session.ready())
            return {false, u"seed %1: the window did not become active"_s.arg(seed), {}};
        for (int i = 0; i < count && failure.at < 0; ++i) {
            const Event e = session.randomEvent(rng);
            played << e;
            QString what;
            if (!session.play(e, &what))
                qFatal("seed %u: event %d was made for a state it could not be played in", seed, i);
            if (what.isEmpty())
                what = session.check();
            if (!what.isEmpty())
                failure = {played.size() - 1, what};
        }
    }
    if (failure.at < 0)
        return {};

    Outcome out{false, {}, shrink(played, wrongModel)};
    QStringList done;
    const Failure last = replay(out.shrunk, wrongModel, &done);
    QStringList lines{
        u"seed %1 failed after event %2 of %3: %4"_s.arg(seed).arg(failure.at + 1).arg(count).arg(failure.what),
        u"shortest failing sequence found, %1 events (rerun: tst_random --first-seed %2 --seeds 1):"_s
            .arg(out.shrunk.size())
            .arg(seed)};
    for (qsizetype i = 0; i < out.shrunk.size(); ++i)
        lines << u"  %1. %2"_s.arg(i + 1).arg(done.value(i));
    lines << u"  then: "_s + last.what;
    out.report = lines.join(u'\n');
    return out;
}

} // namespace

class TestRandom : public QObject
{
    Q_OBJECT

    QMap<QString, int> m_reached;
    qint64 m_eventsPlayed = 0;

private slots:
    void initTestCase()
    {
        quietOffscreenSizeHints();
        setUpApplication();
    }

    void randomSequencesAgreeWithTheModel_data()
    {
        QTest::addColumn<quint32>("seed");
        for (int i = 0; i < g_run.seeds; ++i) {
            const quint32 seed = g_run.firstSeed + quint32(i);
            QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed;
        }
    }

    void randomSequencesAgreeWithTheModel()
    {
        QFETCH(quint32, seed);
        const Outcome out = playSeed(seed, g_run.events, &m_reached);
        m_eventsPlayed += g_run.events;
        if (!out.passed)
            qWarning().noquote() << out.report;
        QVERIFY2(out.passed, qPrintable(out.report.section(u'\n', 0, 0)));
    }

    // The generator must reach the rules that only long or unlikely runs reach: the
    // wrap at the end of the 36 drill pages, the box toggled from the keyboard in
    // learn state. A generator that never got there would pass without testing them.
    void everyRuleWasReached()
    {
        if (m_eventsPlayed < 40'000)
            QSKIP("fewer events than the default run; reaching every rule is not expected");
        const QStringList rules{u"a letter-shape chart in the letters section"_s,
                                u"a click on the disabled box"_s,
                                u"a copy of an empty box"_s,
                                u"a clear that unticks the box"_s,
                                u"Tab passes over the box below the window"_s,
                                u"back to practice from the letters section"_s,
                                u"Previous on a first page"_s,
                                u"Next on the demonstration's last page"_s,
                                u"the wrap of the lesson 1"_s,
                                u"the wrap of the lesson 2"_s,
                                u"the wrap of the drill"_s,
                                u"the wrap of the radicals"_s,
                                u"a paste"_s,
                                u"the code of the one character selected"_s,
                                u"training entered"_s,
                                u"a click that leaves training"_s,
                                u"a wrong key while training"_s};
        QStringList counts;
        for (const QString &r : rules)
            counts << u"%1: %2"_s.arg(r).arg(m_reached.value(r));
        qInfo().noquote() << m_eventsPlayed << "events played;" << counts.join(u", ");
        for (const QString &r : rules)
            QVERIFY2(m_reached.value(r) > 0, qPrintable(u"never reached: "_s + r));
    }

    // The random test itself: a model that is wrong about one rule must be caught,
    // and the failure shrunk to the two events that show it.
    void aWrongModelIsCaughtAndShrunk()
    {
        Outcome out;
        for (quint32 seed = 1; seed <= 5 && out.passed; ++seed)
            out = playSeed(seed, 500, nullptr, true);
        QVERIFY2(!out.passed, "a model that forgets that 重設 unticks the box was never caught");
        QVERIFY2(out.shrunk.size() == 2, qPrintable(out.report));
        QVERIFY(out.report.contains(u"box ticked: the window has no, the model yes"_s));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);

    // Our own options first; the rest go to Qt Test.
    const QStringList args = app.arguments();
    QStringList forQtTest{args.value(0)};
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a != u"--seeds"_s && a != u"--first-seed"_s && a != u"--events"_s) {
            forQtTest << a;
            continue;
        }
        bool ok = false;
        const uint value = args.value(++i).toUInt(&ok);
        if (!ok || value > 0x7fffffff) {
            qCritical("tst_random: %s needs a whole number", qPrintable(a));
            return 2;
        }
        if (a == u"--first-seed"_s)
            g_run.firstSeed = value;
        else
            (a == u"--seeds"_s ? g_run.seeds : g_run.events) = int(value);
    }
    TestRandom test;
    return QTest::qExec(&test, forQtTest);
}

#include "tst_random.moc"
