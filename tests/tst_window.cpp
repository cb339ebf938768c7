// The real window, offscreen, driven by mouse clicks and keys as a user would,
// started as the program starts it (run once of each kind of start); and the two
// kinds of start side by side.

#include "application.h"
#include "compactcheckbox.h"
#include "form1.h"
#include "keyframes.h"
#include "offscreen.h"
#include "startcover.h"
#include "startedwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace tutor;
using namespace tutor::testing;
using namespace Qt::StringLiterals;

namespace {

// Every picture a start keeps, at whatever size it was kept.
std::map<std::string, QSize> keptPicturesOfAnySize()
{
    // Each name maps to a default-constructed QSize, which is invalid. Four names are listed by
    // hand and the loop adds the 26 single letters A to Z, so the map holds 30 entries. emplace
    // would not overwrite a name that is already there.
    std::map<std::string, QSize> anySize{{"window", {}}, {"probe", {}}, {"Form1", {}}, {"Image1", {}}};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        anySize.emplace(std::string(1, letter), QSize());
    return anySize;
}

// Counts as a panel Text2 and every control whose index is not below Show_A's, so this depends on
// all display panels coming after Show_A in the order of Ctl.
bool isDisplayPanel(Ctl c)
{
    return c == Ctl::Text2 || indexOf(c) >= indexOf(Ctl::Show_A);
}

// How far apart two colours stand for the eye: the ratio of their relative
// luminances (1 to 21); 3 is the least for a mark to be told from its ground.
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance as in the web accessibility guidelines. Each sRGB channel is made linear
    // (a straight division below 0.03928, a power curve above), then weighted by the eye's
    // sensitivity to red, green and blue.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Putting the larger luminance on top makes the order of the arguments irrelevant. The added
    // 0.05 keeps black from dividing by zero. White against black gives (1 + 0.05) / (0 + 0.05) =
    // 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of the rectangle's pixels that are exactly the colour.
double shareOf(const QImage &image, const QRect &r, const QColor &colour)
{
    // rgb() reports the colour as opaque, so alpha plays no part in the match. The loops run from
    // top() to bottom() and left() to right() inclusive, which is exactly width() times height()
    // pixels, the divisor below.
    int same = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            same += image.pixelColor(x, y).rgb() == colour.rgb();
    return double(same) / (r.width() * r.height());
}

// The light that a caption in a light colour puts on a dark ground.
double inkOf(const QImage &image)
{
    // Each pixel adds its grey level (0 to 255). Dividing by 255 gives the result in units of
    // fully white pixels: ten white pixels on black give 10.
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y));
    return ink / 255;
}

// The window's widgets as a list: each with its class, name, visibility, geometry
// and focus policy, children after their parent in stacking order (back to
// front); then the focus chain, and the widget with the focus.
QStringList treeOf(const QWidget &window)
{
    QStringList out;
    const auto nameOf = [](const QWidget *w) {
        return u"%1 %2"_s.arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    };
    // Held in a std::function rather than a plain auto lambda so that the lambda can call itself
    // for each child.
    const std::function<void(const QWidget *, int)> walk = [&](const QWidget *w, int depth) {
        const QRect g = w->geometry();
        // One line per widget, indented two spaces per level. isVisible depends on every ancestor
        // being shown, while isHidden is the widget's own flag, so both are recorded. The focus
        // policy is written as its integer value.
        out << u"%1%2 %3 %4 %5,%6 %7x%8 focus %9"_s.arg(QString(depth * 2, u' '), nameOf(w))
                   .arg(w->isVisible() ? u"visible"_s : u"not visible"_s)
                   .arg(w->isHidden() ? u"hidden"_s : u"not hidden"_s)
                   .arg(g.x())
                   .arg(g.y())
                   .arg(g.width())
                   .arg(g.height())
                   .arg(int(w->focusPolicy()));
        // children() lists children back to front in stacking order, which gives the tree its
        // order. Child widgets that are windows of their own are left out.
        for (const QObject *child : w->children())
            if (const auto *cw = qobject_cast<const QWidget *>(child); cw && !cw->isWindow())
                walk(cw, depth + 1);
    };
    walk(&window, 0);
    out << u"focus chain:"_s;
    // Follows nextInFocusChain from the window until the chain returns to it. The cap on the
    // list's size ends the walk even if the chain never closes.
    const QWidget *at = &window;
    do {
        out << u"  %1"_s.arg(nameOf(at));
        at = at->nextInFocusChain();
    } while (at && at != &window && out.size() < 10000);
    out << u"focus: %1"_s.arg(window.focusWidget() ? nameOf(window.focusWidget()) : u"none"_s);
    return out;
}

} // namespace

// Each test slot gets a fresh window from init(), started the way this run starts the program, and
// cleanup() destroys it. The helpers look controls up through Form1 and act on them with real
// mouse clicks, so stacking order and overlaps matter just as they do for a user.
class TestWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<Form1> m_window;

    QWidget *w(Ctl c) const { return m_window->widget(c); }
    // controlNamed yields an optional, so an unknown name gives nullptr instead of a widget.
    QWidget *w(const QString &name) const
    {
        const auto c = controlNamed(name);
        return c ? w(*c) : nullptr;
    }

    // A click where a user would click: the control in front at that point of the window gets it.
    void clickAt(QPoint windowPos)
    {
        // childAt returns the visible child in front at that point. Where two controls overlap,
        // the one later in stacking order receives the click. mapFrom turns the window position
        // into the target's own coordinates for QTest.
        QWidget *target = m_window->childAt(windowPos);
        QVERIFY2(target, "nothing to click there");
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(m_window.get(), windowPos));
    }
    // geometry() is in the parent's coordinates, so its centre is a window position only for
    // controls placed directly on the window. A control in front at that point takes the click
    // instead.
    void click(Ctl c) { clickAt(w(c)->geometry().center()); }
    // Dereferences the optional, so the name must be a known control.
    void click(const QString &name) { click(*controlNamed(name)); }

    // The display panels on show, by name: one at most.
    QStringList onShow() const
    {
        QStringList out;
        // Walks every control by index 0 to kControlCount - 1 and casts each index back to Ctl.
        for (int i = 0; i < kControlCount; ++i) {
            const auto c = static_cast<Ctl>(i);
            if (isDisplayPanel(c) && !w(c)->isHidden())
                out << nameString(c);
        }
        return out;
    }
    bool pageButtonsShown() const { return !w(Ctl::Command11)->isHidden() && !w(Ctl::Command12)->isHidden(); }
    QString caption(Ctl c) const { return static_cast<QAbstractButton *>(w(c))->text(); }
    QCheckBox *check1() const { return static_cast<QCheckBox *>(w(Ctl::Check1)); }
    QPlainTextEdit *edit(Ctl c) const { return static_cast<QPlainTextEdit *>(w(c)); }
    // The frame geometry includes the title bar and borders, so the heights the tests expect (360,
    // 553) are outer heights.
    int outerHeight() const { return m_window->frameGeometry().height(); }

private slots:
    void initTestCase()
    {
        // Runs once before any test, ahead of the first window.
        quietOffscreenSizeHints();
        setUpApplication();
    }

    void init()
    {
        // The start kind is fixed for the whole run, so every test here meets the window as that
        // kind of start built it.
        m_window = startTheWindow(startKindOfThisRun());
        QVERIFY(m_window);
    }

    void cleanup() { m_window.reset(); }

    void startState()
    {
        QCOMPARE(m_window->windowTitle(), u"Brevik輸入法"_s);
        QCOMPARE(m_window->size(), QSize(583, 514));
        QCOMPARE(onShow(), QStringList{});
        QCOMPARE(caption(Ctl::Command3), u"學習"_s);
        QCOMPARE(caption(Ctl::Command1), u"複 製"_s);
        QCOMPARE(check1()->text(), u"Tamlo"_s);
        QVERIFY(!check1()->isChecked());
        QCOMPARE(QApplication::focusWidget(), w(Ctl::Text1));
        for (Ctl hidden : {Ctl::Command4, Ctl::Command13, Ctl::Command11, Ctl::Text2})
            QVERIFY(w(hidden)->isHidden());
        QFontInfo font(w(Ctl::Command3)->font());
        // Checks that the button's font can draw a Han character the captions need. On failure the
        // family in use is reported.
        QVERIFY2(QFontMetrics(w(Ctl::Command3)->font()).inFontUcs4(U'速'), qPrintable(font.family()));
    }

    // A start from the frame an earlier start kept shows that frame before any
    // control paints; then the controls paint over it, and a click works.
    void startsFromTheKeptFrame()
    {
        // What a start keeps, with a frame of a pattern that no control draws.
        m_window = startTheWindow(StartKind::Kept);
        // Destroying the window lets the start keep its pictures. Waiting on the global thread
        // pool lets queued work finish before the kept file is read back.
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        // The cache is opened for the primary screen's pixel ratio, and the pattern is scaled by
        // that ratio to match the window picture at 583 by 514.
        const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        const FrameCache cache = FrameCache::forProgram(ratio);
        std::optional<std::map<std::string, QImage>> kept = cache.read(keptPicturesOfAnySize());
        QVERIFY(kept);
        // Each pixel carries its own position modulo 256 (x in red, y in green, 77 in blue). A
        // frame that is shifted, scaled or drawn over therefore cannot compare equal to it.
        QImage pattern(QSize(583, 514) * ratio, QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.setPixel(x, y, qRgb(x % 256, y % 256, 77));
        // Only the window picture is replaced; the other pictures are written back as they were
        // read.
        kept->at("window") = pattern;
        QVERIFY(cache.write(*kept));
        kept.reset();

        // What was on the screen when the controls were about to paint for the
        // first time: the window asked to be painted anew, built, its cover gone.
        struct FirstPaint : QObject
        {
            QImage screen;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                // Grabs the screen at the first update request after the window reports itself
                // built and no StartCover child remains. The isNull check keeps only that first
                // grab.
                auto *window = qobject_cast<Form1 *>(watched);
                if (window && event->type() == QEvent::UpdateRequest && window->built() &&
                    !window->findChild<StartCover *>() && screen.isNull())
                    screen =
                        window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
                // Returns false so that every event still reaches its receiver.
                return false;
            }
        } firstPaint;
        qApp->installEventFilter(&firstPaint);
        m_window = startAndWait();
        qApp->removeEventFilter(&firstPaint);
        QVERIFY(m_window);
        QImage before = firstPaint.screen;
        // Gives the grab the pattern's ratio of 1 before the two are compared as plain pixels.
        before.setDevicePixelRatio(1);
        QCOMPARE(before.size(), pattern.size());
        QVERIFY2(before == pattern, "the first frame was not the kept frame");
        QImage now = m_window->screen()->grabWindow(m_window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // The pattern holds qRgb(100, 100, 77) at (100, 100), so a different pixel there means
        // something has painted over the kept frame.
        QVERIFY(now.pixel(100, 100) != pattern.pixel(100, 100)); // the controls, not the kept frame

        QCOMPARE(QApplication::focusWidget(), w(Ctl::Text1));
        // asStarted holds until the first user action; clicking A clears it.
        QVERIFY(m_window->asStarted());
        click(Ctl::A);
        QCOMPARE(onShow(), QStringList{u"Show_A"_s});
        QVERIFY(!m_window->asStarted());
    }

    // Both kinds of start build the same window: after the same events, the same
    // widgets, in the same stacking order, shown and placed alike, with the same
    // focus chain; the frames over the keys on show in both.
    // A kept file that is damaged, or no plain file at all, is never shown and never
    // waited on: the start draws the window from scratch and keeps a sound file in
    // its place. (A named pipe used to hold the start until a writer came.)
    void aDamagedKeptFileStartsFromScratch_data()
    {
        QTest::addColumn<QString>("damage");
        // Five ways of damaging the kept file. Each row starts the program over the damaged file.
        QTest::newRow("a named pipe") << u"pipe"_s;
        QTest::newRow("a bit of a key's pixels flipped") << u"pixel"_s;
        QTest::newRow("a wrong sum") << u"sum"_s;
        QTest::newRow("a link to a device") << u"device"_s;
        QTest::newRow("a size that lies") << u"size"_s;
    }

    void aDamagedKeptFileStartsFromScratch()
    {
        QFETCH(QString, damage);
        m_window = startTheWindow(StartKind::Kept);
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        const QString path = keptFile();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (damage == u"pixel") {
            // Flips one bit of the middle byte.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x04);
        } else if (damage == u"sum") {
            // Flips the top bit of the third byte from the end.
            bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0x80);
        } else if (damage == u"size") {
            // The whole file said to be a picture's pixels, beyond its end.
            bytes.truncate(bytes.size() / 3);
        }
        // The file is removed first because mkfifo and QFile::link both fail when the path already
        // exists.
        QVERIFY(QFile::remove(path));
        if (damage == u"pipe") {
#if defined(Q_OS_UNIX)
            // A FIFO opened for reading blocks until a writer opens it, so a start that opened it
            // blindly would hang here.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#else
            QSKIP("no named pipes in the file system here");
#endif
        } else if (damage == u"device") {
            // A symbolic link to an endless stream of zero bytes, which is not a plain file.
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
            file.close();
        }

        bool covered = false;
        struct CoverWatch : QObject
        {
            // Points at the test's local flag, which the filter sets on any StartCover's Show
            // event anywhere in the application.
            bool *covered;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && qobject_cast<StartCover *>(watched))
                    *covered = true;
                return false;
            }
        } watch;
        watch.covered = &covered;
        qApp->installEventFilter(&watch);
        m_window = startAndWait();
        qApp->removeEventFilter(&watch);
        QVERIFY(m_window);
        QVERIFY2(!covered, "the damaged file was shown");
        QVERIFY(m_window->built());
        // A plain, sound file in its place, for the next start.
        QThreadPool::globalInstance()->waitForDone();
        // QFileInfo::isFile follows symbolic links, so the link case also needs the isSymLink
        // check. A leftover FIFO fails isFile.
        QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        QVERIFY(
            FrameCache::forProgram(QGuiApplication::primaryScreen()->devicePixelRatio()).read(keptPicturesOfAnySize()));
    }

    void bothStartsBuildTheSameWindow()
    {
        // Drops the window that init() started, since the loop starts one of each kind itself.
        m_window.reset();
        QStringList trees[2];
        for (StartKind kind : {StartKind::First, StartKind::Kept}) {
            m_window = startTheWindow(kind);
            QVERIFY(m_window);
            // The same clicks in both starts: a key, learn, lesson 1, back again. Then one
            // committed character leaves the key frames on show, starting at Y.
            click(Ctl::A);
            click(Ctl::Command3);
            click(Ctl::Command6);
            click(Ctl::Command3);
            QInputMethodEvent commit;
            commit.setCommitString(u"速"_s);
            QApplication::sendEvent(w(Ctl::Text1), &commit);
            QCoreApplication::processEvents();
            QVERIFY2(m_window->keyFrames().isVisible(), nameOf(kind));
            QCOMPARE(m_window->keyFrames().first(), std::optional(Ctl::Y));
            // Indexed by the bool: First lands in slot 0 and Kept in slot 1.
            trees[kind == StartKind::Kept] = treeOf(*m_window);
            m_window.reset();
        }
        QCOMPARE(trees[1], trees[0]);
        // Guards against two empty or cut-short trees comparing equal.
        QVERIFY(trees[0].size() > kControlCount);
    }

    void layoutInPixels_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("pixels");
        // Each control's geometry in window pixels. The key rows step 56 pixels across (Q at x 16,
        // P at 16 + 9 × 56 = 520) and 56 down, with each row shifted right of the one above.
        QTest::newRow("copy") << u"Command1"_s << QRect(24, 288, 49, 49);
        QTest::newRow("clear") << u"Command2"_s << QRect(528, 288, 49, 49);
        QTest::newRow("toggle") << u"Command3"_s << QRect(464, 464, 113, 41);
        QTest::newRow("introduction") << u"Command4"_s << QRect(8, 288, 53, 41);
        QTest::newRow("radicals") << u"Command10"_s << QRect(400, 288, 53, 41);
        QTest::newRow("letters") << u"Command13"_s << QRect(288, 288, 53, 41);
        QTest::newRow("previous") << u"Command11"_s << QRect(540, 72, 33, 49);
        QTest::newRow("next") << u"Command12"_s << QRect(540, 160, 33, 49);
        QTest::newRow("box") << u"Check1"_s << QRect(16, 464, 41, 41);
        QTest::newRow("practice") << u"Text1"_s << QRect(80, 288, 441, 49);
        QTest::newRow("introduction text") << u"Text2"_s << QRect(0, 0, 585, 283);
        QTest::newRow("background") << u"Image1"_s << QRect(0, 0, 585, 285);
        QTest::newRow("chart") << u"Show_G"_s << QRect(0, 0, 580, 285);
        QTest::newRow("page") << u"DMB"_s << QRect(0, 0, 580, 285);
        QTest::newRow("first key") << u"Q"_s << QRect(16, 344, 57, 57);
        QTest::newRow("last of row 1") << u"P"_s << QRect(520, 344, 57, 57);
        QTest::newRow("row 2") << u"A"_s << QRect(32, 400, 57, 57);
        QTest::newRow("row 3") << u"Z"_s << QRect(64, 456, 57, 57);
        QTest::newRow("last key") << u"M"_s << QRect(400, 456, 57, 57);
    }

    void layoutInPixels()
    {
        QFETCH(QString, control);
        QFETCH(QRect, pixels);
        // Verified first so that an unknown name fails the test instead of dereferencing null.
        QVERIFY(w(control));
        QCOMPARE(w(control)->geometry(), pixels);
    }

    // A button of graphical style shows its back colour on its whole face, at rest,
    // pressed and with the focus; its focus mark and its caption stand out from it.
    void graphicalButtonFaces_data()
    {
        // Controls to click first, to reach the state in which the button is on show.
        QTest::addColumn<QList<Ctl>>("before");
        QTest::addColumn<Ctl>("button");
        QTest::addColumn<QColor>("face"); // invalid: the palette's button face
        // The same orange that marks the chosen section button in pagedSectionWalksAndWraps.
        const QColor highlight(0xFF, 0xC0, 0x80);
        QTest::newRow("複 製, green") << QList<Ctl>{} << Ctl::Command1 << QColor(0x00, 0xFF, 0x00);
        QTest::newRow("重設, pink") << QList<Ctl>{} << Ctl::Command2 << QColor(0xFF, 0x80, 0xFF);
        QTest::newRow("簡介, plain") << QList<Ctl>{Ctl::Command3} << Ctl::Command4 << QColor();
        QTest::newRow("部首, plain") << QList<Ctl>{Ctl::Command3, Ctl::Command6} << Ctl::Command10 << QColor();
        QTest::newRow("課程1, highlighted") << QList<Ctl>{Ctl::Command3, Ctl::Command6} << Ctl::Command6 << highlight;
        QTest::newRow("示範, highlighted") << QList<Ctl>{Ctl::Command3, Ctl::Command9} << Ctl::Command9 << highlight;
        QTest::newRow("字母, highlighted") << QList<Ctl>{Ctl::Command3, Ctl::Command13} << Ctl::Command13 << highlight;
    }

    void graphicalButtonFaces()
    {
        QFETCH(QList<Ctl>, before);
        QFETCH(Ctl, button);
        QFETCH(QColor, face);
        // An invalid colour in the row means the face should be the window palette's button
        // colour.
        if (!face.isValid())
            face = m_window->palette().color(QPalette::Button);
        for (Ctl c : before)
            click(c);
        auto *b = static_cast<QPushButton *>(w(button));
        // Four pixels in from each edge, clear of the focus ring at insets 2 and 3.
        const QRect inner = b->geometry().adjusted(4, 4, -4, -4);
        const QColor ink = b->palette().color(QPalette::ButtonText);
        // 4.5 is the guidelines' least contrast for text, a stricter floor than the 3 that marks
        // need.
        QVERIFY(contrast(ink, face) >= 4.5);

        // Without focus the first shot shows the face with no ring on it.
        b->clearFocus();
        QImage shot = m_window->grab().toImage();
        // The left edge of the inner rectangle at mid-height lies beside the caption, so that
        // pixel shows the plain face.
        QCOMPARE(shot.pixelColor(inner.left(), b->geometry().center().y()), face);
        QVERIFY2(shareOf(shot, inner, face) > 0.5, qPrintable(QString::number(shareOf(shot, inner, face))));

        b->setDown(true); // pressed: the face keeps its colour
        shot = m_window->grab().toImage();
        QVERIFY(shareOf(shot, inner, face) > 0.5);
        b->setDown(false);

        b->setFocus(Qt::TabFocusReason); // a ring two pixels wide inside the edge, in the caption's colour
        shot = m_window->grab().toImage();
        const QRect g = b->geometry();
        // At insets 2 and 3 from the left and bottom edges the ring is in the caption's colour; at
        // inset 4 the face shows again.
        for (int inset : {2, 3}) {
            QCOMPARE(shot.pixelColor(g.left() + inset, g.center().y()), ink);
            QCOMPARE(shot.pixelColor(g.center().x(), g.bottom() - inset), ink);
        }
        QCOMPARE(shot.pixelColor(g.left() + 4, g.center().y()), face);
    }

    // The standard buttons keep the style's look and get the same clear ring.
    void standardButtonsShowTheirFocus()
    {
        auto *b = w(Ctl::Command3);
        // grab with a rectangle returns just the button's area, so the pixel positions below are
        // relative to the button.
        const QImage before = m_window->grab(b->geometry()).toImage();
        b->setFocus(Qt::TabFocusReason);
        const QImage after = m_window->grab(b->geometry()).toImage();
        const QColor ink = b->palette().color(QPalette::WindowText);
        // On a standard button the ring sits on the outermost two pixels (insets 0 and 1), not at
        // 2 and 3 as on the graphical faces.
        for (int inset : {0, 1}) {
            QCOMPARE(after.pixelColor(inset, after.height() / 2), ink);
            QCOMPARE(after.pixelColor(after.width() / 2, inset), ink);
        }
        // The ring must stand out (ratio 3 or more) from what row 3 showed before the focus came.
        QVERIFY(contrast(ink, before.pixelColor(before.width() / 2, 3)) >= 3);
    }

    // "Tamlo" stands bold under its box, as the layout says, whatever font draws it:
    // clearly more ink than the same caption in the regular weight.
    void boxCaptionIsBold()
    {
        QWidget *box = w(Ctl::Check1);
        // A twin of the box with the same palette, background role and size, differing only in a
        // regular-weight font, so any gain in ink comes from the weight alone.
        CompactCheckBox regular(u"Tamlo"_s, m_window.get());
        regular.setPalette(box->palette());
        regular.setBackgroundRole(box->backgroundRole());
        QFont thin = box->font();
        thin.setBold(false);
        regular.setFont(thin);
        regular.setGeometry(0, 0, box->width(), box->height());
        regular.show();
        // The caption's part of each: below the box.
        const QRect caption(0, box->height() / 2, box->width(), box->height() / 2);
        const double bold = inkOf(box->grab(caption).toImage());
        const double plain = inkOf(regular.grab(caption).toImage());
        // Bold must put more than 1.4 times the regular caption's light on the dark ground. Both
        // figures appear in the failure message.
        QVERIFY2(bold > 1.4 * plain, qPrintable(u"bold %1, regular %2"_s.arg(bold).arg(plain)));

        box->setFocus(Qt::TabFocusReason);
        const QImage focused = box->grab().toImage();
        const QColor ink = box->palette().color(QPalette::WindowText);
        // The focus ring shows in the text colour at the left edge and one pixel in from the
        // right, at mid-height.
        QCOMPARE(focused.pixelColor(0, focused.height() / 2), ink);
        QCOMPARE(focused.pixelColor(focused.width() - 2, focused.height() / 2), ink);
    }

    void clickGoesToTheControlInFront_data()
    {
        // Keys are 57 pixels wide but set 56 apart, so neighbours share a column and stacked rows
        // share a row. (72, 360) lies on both Q (16 to 72) and W (72 to 128), and W, in front,
        // shows its chart.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("chart");
        QTest::newRow("inside Q only") << QPoint(20, 360) << u"Show_Q"_s;
        QTest::newRow("overlap of Q and W") << QPoint(72, 360) << u"Show_W"_s;
        QTest::newRow("overlap of O and P") << QPoint(520, 380) << u"Show_P"_s;
        QTest::newRow("overlap of rows Q and A") << QPoint(40, 400) << u"Show_A"_s;
        QTest::newRow("overlap of rows L and M") << QPoint(450, 456) << u"Show_M"_s;
        QTest::newRow("corner of four keys") << QPoint(88, 400) << u"Show_S"_s;
    }

    void clickGoesToTheControlInFront()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, chart);
        clickAt(at);
        QCOMPARE(onShow(), QStringList{chart});
    }

    void picturesThatAreNotKeysRunNothing()
    {
        // Only the background picture is there, and clicking it shows nothing.
        clickAt({100, 100}); // Image1
        QCOMPARE(onShow(), QStringList{});
        click(Ctl::D);
        // With D's chart in front at the same point, clicking the chart leaves it on show, and
        // focus still returns to the practice box.
        clickAt({100, 100}); // Show_D
        QCOMPARE(onShow(), QStringList{u"Show_D"_s});
        QCOMPARE(QApplication::focusWidget(), w(Ctl::Text1));
    }

    void eachKeyShowsItsOwnChart_data()
    {
        QTest::addColumn<QChar>("letter");
        // Each row is tagged by its own letter; all 26 are ASCII, so the char cast keeps them
        // whole.
        for (QChar c : u"QWERTYUIOPASDFGHJKLZXCVBNM"_s)
            QTest::newRow(QByteArray(1, char(c.unicode())).constData()) << c;
    }

    void eachKeyShowsItsOwnChart()
    {
        QFETCH(QChar, letter);
        click(QString(letter));
        QCOMPARE(onShow(), QStringList{u"Show_"_s + letter});
        // Ticking the box swaps the key charts for the S set: the legend S1 first, then S plus the
        // letter on a key click. Unticking shows S0.
        click(Ctl::Check1); // the legend of the set now chosen
        QCOMPARE(onShow(), QStringList{u"S1"_s});
        click(QString(letter));
        QCOMPARE(onShow(), QStringList{u"S"_s + letter});
        click(QString(letter)); // a second click shows it again
        QCOMPARE(onShow(), QStringList{u"S"_s + letter});
        click(Ctl::Check1);
        QCOMPARE(onShow(), QStringList{u"S0"_s});
        QCOMPARE(QApplication::focusWidget(), w(Ctl::Text1));
    }

    void pagedSectionWalksAndWraps_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("pages");
        // A pointer to one qint16 member of FormState, so one test body can check whichever flag
        // the row's section raises.
        QTest::addColumn<qint16 FormState::*>("flag");
        const auto numbered = [](const QString &prefix, int from, int to) {
            QStringList out;
            for (int i = from; i <= to; ++i)
                out << prefix + QString::number(i);
            return out;
        };
        QTest::newRow("lesson 1") << u"Command6"_s << numbered(u"Image"_s, 3, 9) << &FormState::InLesson1;
        QTest::newRow("lesson 2") << u"Command7"_s << numbered(u"Image"_s, 10, 23) << &FormState::InLesson2;
        // The drill runs Wk1 to Wk24 and then DM2 to DM13, 36 pages in all; lesson 1 has 7 and
        // radicals 11.
        QTest::newRow("drill") << u"Command8"_s << numbered(u"Wk"_s, 1, 24) + numbered(u"DM"_s, 2, 13)
                               << &FormState::InDrill;
        QTest::newRow("radicals") << u"Command10"_s << numbered(u"HD"_s, 1, 11) << &FormState::InRadicals;
    }

    void pagedSectionWalksAndWraps()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, pages);
        QFETCH(qint16 FormState::*, flag);

        click(Ctl::Command3);
        click(button);
        QCOMPARE(caption(Ctl::Command11), u"上頁"_s);
        QCOMPARE(caption(Ctl::Command12), u"下頁"_s);
        // Back on the first page stays on the first page.
        click(Ctl::Command11); // the first page does not go back
        QCOMPARE(onShow(), QStringList{pages.first()});
        for (qsizetype i = 1; i < pages.size(); ++i) {
            click(Ctl::Command12);
            QCOMPARE(onShow(), QStringList{pages[i]});
            QVERIFY(pageButtonsShown());
            QCOMPARE(m_window->state().*flag, qint16(1));
        }
        for (qsizetype i = pages.size() - 2; i >= 0; --i) {
            click(Ctl::Command11);
            QCOMPARE(onShow(), QStringList{pages[i]});
        }
        // Walks forward to the last page, so the next forward click is the one that wraps.
        for (qsizetype i = 1; i < pages.size(); ++i)
            click(Ctl::Command12);
        // Past the last page the section returns to its first page, hides both paging buttons and
        // clears its flag, while the section button keeps its orange.
        click(Ctl::Command12); // the wrap
        QCOMPARE(onShow(), QStringList{pages.first()});
        QVERIFY(w(Ctl::Command11)->isHidden());
        QVERIFY(w(Ctl::Command12)->isHidden());
        QCOMPARE(m_window->state().*flag, qint16(0));
        QCOMPARE(w(button)->palette().color(QPalette::Button), QColor(255, 192, 128));
        // Clicking the section button again re-enters it at page one with the flag raised.
        click(button); // starts again
        QCOMPARE(onShow(), QStringList{pages.first()});
        QVERIFY(pageButtonsShown());
        QCOMPARE(m_window->state().*flag, qint16(1));
    }

    // Demonstration has two pages, DMA and DMB. Its paging buttons get their own captions and stop
    // at either end instead of wrapping.
    void demonstrationPicksItsTwoPages()
    {
        click(Ctl::Command3);
        click(Ctl::Command9);
        QCOMPARE(caption(Ctl::Command11), u"首碼"_s);
        QCOMPARE(caption(Ctl::Command12), u"尾碼"_s);
        QCOMPARE(onShow(), QStringList{u"DMA"_s});
        click(Ctl::Command11);
        QCOMPARE(onShow(), QStringList{u"DMA"_s});
        click(Ctl::Command12);
        QCOMPARE(onShow(), QStringList{u"DMB"_s});
        click(Ctl::Command12);
        QCOMPARE(onShow(), QStringList{u"DMB"_s});
        QVERIFY(pageButtonsShown());
        QCOMPARE(m_window->state().InDemo, qint16(1));
        click(Ctl::Command11);
        QCOMPARE(onShow(), QStringList{u"DMA"_s});
        // Going to lesson 1 restores the usual paging captions.
        click(Ctl::Command6); // captions go back
        QCOMPARE(caption(Ctl::Command11), u"上頁"_s);
        QCOMPARE(caption(Ctl::Command12), u"下頁"_s);
    }

    void learnAndPracticeRoundTrip()
    {
        const QPalette start = w(Ctl::Command4)->palette();
        QCOMPARE(caption(Ctl::Command3), u"學習"_s);
        click(Ctl::Command3);
        QCOMPARE(caption(Ctl::Command3), u"重 設"_s);
        // Learning moves the toggle up to y 288 and shrinks the window to 360 outer pixels, hiding
        // the practice box.
        QCOMPARE(w(Ctl::Command3)->geometry(), QRect(464, 288, 113, 41));
        QCOMPARE(outerHeight(), 360);
        QVERIFY(w(Ctl::Text1)->isHidden());
        QVERIFY(!w(Ctl::Command13)->isHidden());
        click(Ctl::Command6);
        QCOMPARE(w(Ctl::Command6)->palette().color(QPalette::Button), QColor(255, 192, 128));
        // Only the chosen section's button turns orange; the introduction button keeps its
        // palette.
        QCOMPARE(w(Ctl::Command4)->palette().color(QPalette::Button), start.color(QPalette::Button));
        click(Ctl::Command13); // letters: tall, box ticked and disabled, keys show letter shapes
        QCOMPARE(outerHeight(), 553);
        QVERIFY(check1()->isChecked());
        QVERIFY(!check1()->isEnabled());
        QCOMPARE(w(Ctl::Command6)->palette().color(QPalette::Button), start.color(QPalette::Button));
        click(Ctl::Q);
        QCOMPARE(onShow(), QStringList{u"SQ"_s});
        click(Ctl::Command3);
        // Back in practice the toggle returns to y 464. The window stays 553 high, and the box is
        // unticked and enabled again.
        QCOMPARE(caption(Ctl::Command3), u"學 習"_s);
        QCOMPARE(w(Ctl::Command3)->geometry(), QRect(464, 464, 113, 41));
        QCOMPARE(outerHeight(), 553);
        QVERIFY(!check1()->isChecked());
        QVERIFY(check1()->isEnabled());
        QCOMPARE(onShow(), QStringList{});
        QCOMPARE(QApplication::focusWidget(), w(Ctl::Text1));
        QCOMPARE(w(Ctl::Command13)->palette().color(QPalette::Button), start.color(QPalette::Button));
        click(Ctl::Command3); // no section button is highlighted on the way back in
        for (Ctl b : {Ctl::Command4, Ctl::Command6, Ctl::Command13})
            QCOMPARE(w(b)->palette().color(QPalette::Button), start.color(QPalette::Button));
        QCOMPARE(onShow(), QStringList{});
        QVERIFY(!pageButtonsShown());
    }

    void tabOrderAtStart()
    {
        // Focus starts in the practice box, so five Tabs go round the whole chain and back to it.
        const QList<Ctl> expected{Ctl::Command1, Ctl::Command2, Ctl::Command3, Ctl::Check1, Ctl::Text1};
        for (Ctl next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w(next));
        }
        QCOMPARE(edit(Ctl::Text1)->toPlainText(), QString()); // Tab moved on, typed nothing
    }

    void tabOrderInLearnState()
    {
        click(Ctl::Command3);
        // Starts from the introduction button, the first of the section buttons.
        w(Ctl::Command4)->setFocus();
        // The box lies below the window's lower edge now: Tab passes over it.
        const QList<Ctl> expected{Ctl::Command5, Ctl::Command6,  Ctl::Command7,  Ctl::Command8,
                                  Ctl::Command9, Ctl::Command10, Ctl::Command13, Ctl::Command3};
        for (Ctl next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w(next));
        }
    }

    void copyPutsTheWholeTextOnTheClipboard_data()
    {
        QTest::addColumn<QStringList>("lines"); // typed, with Return between them
        QTest::addColumn<QString>("expected");
        QTest::newRow("one line") << QStringList{u"速成輸入法"_s} << u"速成輸入法"_s;
        // Characters beyond the basic plane take two UTF-16 units each in QString, so the size
        // comparisons below count units, not characters.
        QTest::newRow("beyond the basic plane") << QStringList{u"𠀀甲𠀁"_s} << u"𠀀甲𠀁"_s;
        QTest::newRow("several lines") << QStringList{u"第一行"_s, QString(), u"第三行 end"_s}
                                       << u"第一行\n\n第三行 end"_s;
    }

    void copyPutsTheWholeTextOnTheClipboard()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        QPlainTextEdit *box = edit(Ctl::Text1);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Return only between lines, so the text has no trailing newline.
            if (i > 0)
                QTest::keyClick(box, Qt::Key_Return);
            QInputMethodEvent commit; // as an input method hands over what was composed
            commit.setCommitString(lines[i]);
            QApplication::sendEvent(box, &commit);
        }
        // D's chart is put on show first, so the test can check that copying hides it.
        click(Ctl::D);
        click(Ctl::Command1);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // selectedText marks line ends with U+2029 rather than '\n', so only its length is
        // compared with the expected text.
        QCOMPARE(box->textCursor().selectedText().size(), expected.size());
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(onShow(), QStringList{});
    }

    void copyOfAnEmptyBoxKeepsTheClipboard()
    {
        // The clipboard holds earlier text that an empty copy must leave untouched.
        QGuiApplication::clipboard()->setText(u"舊的"_s);
        click(Ctl::Command1);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"舊的"_s);
        QCOMPARE(QApplication::focusWidget(), w(Ctl::Text1));
    }

    void clearEmptiesTheBoxAndUnticks()
    {
        QTest::keyClicks(edit(Ctl::Text1), u"abc"_s);
        click(Ctl::Check1);
        QVERIFY(check1()->isChecked());
        click(Ctl::Command2);
        QCOMPARE(edit(Ctl::Text1)->toPlainText(), QString());
        QVERIFY(!check1()->isChecked());
        // Clearing unticks the box, and the unticked legend S0 is what shows.
        QCOMPARE(onShow(), QStringList{u"S0"_s});
        QCOMPARE(QApplication::focusWidget(), w(Ctl::Text1));
    }

    void introductionText()
    {
        const QStringList lines{
            u"【Brevik輸入法】"_s,
            u"        Brevik輸入法是先將Tamlo輸入法學習好，利用Tamlo速成轉換表以Tamlo的輸入方法轉換為速成碼來學習速成，再以速成輸入。"_s,
            u"        由於Tamlo輸入法易學以形象化字符拼砌輸入，可說是沒有拆不到碼的憂慮。使用『Brevik』可將過往速成未能拆碼的疑惑解開。能夠使用『Brevik』即是Tamlo、速成都能學會。"_s,
            QString(),
            u"【程式使用說明】"_s,
            u"        按下畫面上的Tamlo字母鍵盤，可以看見字母相對應的轉碼圖，找出需要的字形，字形下面有速成按鍵的首尾碼即紅藍色碼。用法是隨著輸入首個Tamlo字母來讀取速成的首碼（紅色碼），以及取最尾的Tamlo字母來讀取速成的尾碼（藍色碼）。"_s,
            QString(),
            u"        如欲了解更多及網上免費使用，可以到本公的官方司網站 www.tamlo.example 內查看：[Tamlo打速成] 作更進一步了解。"_s,
            QString(),
            u"【Tamlo輸入法產品介紹】"_s,
            u"        Tamlo輸入法不但易學，以形象輸入更覺易用，不單直出無重碼，更有容錯和一字多法功能。每字最多輸入五碼，平均一字輸入2.7鍵快而準。 "_s,
            QString(),
            u"                           我手打我字、Tamlo稱心意"_s,
            QString(),
            u"Tamlo資訊科技中心 Tamlo Information Technology Centre"_s,
            u"            www.tamlo.example    Email: info@tamlo.example"_s,
        };
        // Guards the list itself: sixteen lines, blank ones included.
        QCOMPARE(lines.size(), 16);
        click(Ctl::Command3);
        click(Ctl::Command4);
        QCOMPARE(onShow(), QStringList{u"Text2"_s});
        QVERIFY(!pageButtonsShown());
        // The widget holds the lines joined with '\n', while text(Ctl) gives them back joined with
        // "\r\n".
        QCOMPARE(edit(Ctl::Text2)->toPlainText(), lines.join(u'\n'));
        QCOMPARE(m_window->text(Ctl::Text2), lines.join(u"\r\n"));
        QCOMPARE(edit(Ctl::Text2)->verticalScrollBar()->value(), 0);

        QTest::keyClicks(edit(Ctl::Text2), u"xyz"_s); // typing is lost at the next click
        click(Ctl::Command5);
        // Typing survives a click elsewhere, but clicking the introduction button again reloads
        // the original text.
        QVERIFY(edit(Ctl::Text2)->toPlainText().contains(u"xyz"_s));
        click(Ctl::Command4);
        QCOMPARE(edit(Ctl::Text2)->toPlainText(), lines.join(u'\n'));
    }
};

// Creates the application object and runs every private slot in order, with init() and cleanup()
// around each one.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
