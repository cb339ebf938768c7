// The training's screens as the learner sees them, on the real window at the screen's
// scale (CMake runs the test at scale 1 and 2): nothing drawn over anything else (no
// two texts overlap, no text lies under a control or across the picture's edge, no
// control over the chart, the exercise over the whole banner); a slip's rule broken
// between phrases, never inside a code or a pair of radicals; the store's notice in
// at most two lines of its own; the progress's series on the axes they are labelled
// with; and code letters in a face that tells O from 0 and I from | and l.

#include "application.h"
#include "fakeclock.h"
#include "form1.h"
#include "offscreen.h"
#include "passagefield.h"
#include "passages.h"
#include "progresspictures.h"
#include "startedwindow.h"
#include "training.h"
#include "trainingstyle.h"
#include "trainingview.h"
#include "words.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

// A slip's rule as the trainer words it, at its longest: the codes, the radicals and
// the letters with their radicals must each stay on one line.
const QString kLongHint =
    u"第一碼和最後一碼次序調轉了：不 是 MF 一火。（字典作 HP，輸入法作 OP。）按 F1 看 K 鍵的轉換表。再打一次 MF。"_s;
// Two lines wherever it stands.
const QString kNotice = u"練習紀錄暫時寫不進去（磁碟可能已滿），最近 12 次練習先留在記憶體中，稍後會再試；"
                        u"結束程式前請騰出空間，否則這些練習會寫到旁邊的檔案。"_s;

bool overlap(const QRectF &a, const QRectF &b)
{
    const QRectF both = a & b;
    return both.width() > 0.5 && both.height() > 0.5;
}

QString describe(const QRectF &r)
{
    return u"(%1, %2, %3 x %4)"_s.arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

QRect inWindow(const QWidget &w, const QWidget &window)
{
    return QRect(w.mapTo(&window, QPoint(0, 0)), w.size());
}

// Figures of a learner of three months, every key used, slipped and timed.
ProgressFigures learnerOfThreeMonths()
{
    ProgressFigures f;
    f.today = QDate(2026, 12, 14).toJulianDay();
    const qint64 first = f.today - 7 * kSpeedWeeks + 1;
    for (qint64 d = first; d <= f.today; ++d) {
        const int i = int(d - first);
        ProgressFigures::DayPoint p;
        p.day = d;
        if (i % 3 != 1) {
            p.tries = 40 + i;
            p.accuracy = 0.5 + 0.05 * ((i * 7) % 10);
            p.codesPerMinute = 8 + (i * 13) % 25;
            p.medianRecall = 700 + (i * 211) % 2100;
        }
        f.days.push_back(p);
    }
    for (int i = 0; i < 26; ++i) {
        ProgressFigures::KeyFigure &k = f.keys[std::size_t(i)];
        k.uses = 200;
        k.misses = (i * 7) % 40;
        k.missRate = k.misses / 200.0;
        k.medianRecall = 600 + (i * 97) % 1500;
        k.typed = QChar(u'A' + (i + 1) % 26);
        k.typedCount = 3 + i % 5;
        k.typedMisses = 5 + i;
    }
    for (const char *slip : {"KS", "YI", "CO", "HL", "JB", "QM", "PW", "NT", "GU", "ER"})
        f.shapeSlips.push_back({QLatin1Char(slip[0]), QLatin1Char(slip[1]), 12 - int(f.shapeSlips.size())});
    const qint64 monday = f.today - (QDate::fromJulianDay(f.today).dayOfWeek() - 1);
    f.calendarStart = monday - 7 * (kCalendarWeeks - 1);
    for (qint64 d = f.calendarStart; d <= f.today; ++d)
        f.calendar.push_back(int((d * 37) % 120));
    f.goal = 50;
    f.streak = 3;
    f.goalDays = 71;
    f.todayTries = f.calendar.back();
    f.learnt = 1234;
    f.due = 56;
    f.fresh = 789;
    f.forecast = {56, 30, 12, 44, 5, 0, 18, 25, 9, 31, 7, 3, 40, 22};
    return f;
}

TrainingScreen exerciseScreen(bool slipped)
{
    TrainingScreen s;
    s.kind = TrainingScreen::Kind::Exercise;
    s.character = u"不"_s;
    s.reading = u"bat1　小一"_s;
    s.previous = u"上一個：明 AB ✓　回想 1.2 秒　新字：林 森 晶 品 從 眾"_s;
    s.status = u"已學 1234 字　待溫 56　本節 48 次　準確 96%"_s;
    if (slipped) {
        s.typed = u"FMHPXQ"_s;
        s.wrong = true;
        s.code = u"MF"_s;
        s.radicals = u"一火"_s;
        s.hint = kLongHint;
    }
    return s;
}

TrainingScreen summaryScreen()
{
    TrainingScreen s;
    s.kind = TrainingScreen::Kind::Summary;
    s.title = u"本節小結"_s;
    s.lines << u"50 次，準確 84%，每分鐘 23.4 個碼，回想中位 1.3 秒。"_s
            << u"最常錯：鬱 鑿 齒 龜 麗 叢 競 藏 嚴 繼 攀 騷。"_s << u"最慢：鬱 鑿 齒。"_s
            << u"常錯的鍵：M F H P Q X Z　　猶豫的鍵：Q X Z"_s
            << u"新學了 12 個字：明 林 森 晶 品 從 眾 淼 焱 鑫 垚 犇"_s;
    s.next = u"下一步：在左下的「練習範圍」揀「速成碼有 M（一）的字」，專練這個鍵。"_s;
    s.status = u"已學 1234 字　待溫 56　本節 50 次　準確 84%"_s;
    return s;
}

TrainingScreen progressScreen(ProgressPage page, std::shared_ptr<const ProgressFigures> figures)
{
    TrainingScreen s;
    s.kind = TrainingScreen::Kind::Progress;
    s.progress = std::move(figures);
    s.page = page;
    s.status = u"第 %1／%2 頁　← → 翻頁"_s.arg(int(page) + 1).arg(kProgressPages);
    return s;
}

// The hint's lines as the view drew them, one after the other: texts that, joined
// (with the space a break takes), give the hint.
QStringList linesOf(const QString &whole, const QList<DrawnText> &texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString joined;
        QStringList lines;
        for (qsizetype j = i; j < texts.size(); ++j) {
            const QString &t = texts[j].text;
            const QString glued = lines.isEmpty() ? t : joined + t;
            const QString spaced = joined + u' ' + t;
            if (whole.startsWith(glued))
                joined = glued;
            else if (!lines.isEmpty() && whole.startsWith(spaced))
                joined = spaced;
            else
                break;
            lines << t;
            if (joined == whole)
                return lines;
        }
    }
    return {};
}

// The column of a day's dot or bar: its date is written under it, centred.
qreal xOfDate(const QList<DrawnText> &texts, const QString &date)
{
    for (const DrawnText &t : texts)
        if (t.text == date)
            return t.box.center().x();
    return -1;
}

qreal yOfLabel(const QList<DrawnText> &texts, const QString &label)
{
    for (const DrawnText &t : texts)
        if (t.text == label)
            return t.box.center().y();
    return -1;
}

bool near(QRgb pixel, const QColor &colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <
           40;
}

// A character's ink at the size the view draws it, at the screen's scale.
struct Glyph
{
    QImage image;
    QRect box;
};

Glyph glyphOf(const QFont &font, QChar c)
{
    const qreal ratio = qApp->devicePixelRatio();
    const int side = int(font.pixelSize() * 2 * ratio);
    Glyph g{QImage(side, side, QImage::Format_Grayscale8), {}};
    g.image.fill(255);
    g.image.setDevicePixelRatio(ratio);
    QPainter p(&g.image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, side / ratio, side / ratio), Qt::AlignCenter, QString(c));
    p.end();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (qGray(g.image.pixel(x, y)) < 128)
                g.box |= QRect(x, y, 1, 1);
    return g;
}

int inkIn(const Glyph &g, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(g.image.pixel(x, y)) < 128;
    return n;
}

} // namespace

class TestTrainingScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<Form1> m_window;
    TrainingView *m_view = nullptr;
    std::shared_ptr<const ProgressFigures> m_figures;

    // Shows the screen (and the chart over it, if named) as the learner would see it.
    void show(TrainingScreen s, bool notice, const QString &chart = {})
    {
        if (notice)
            s.notice = kNotice;
        m_view->showChart({});
        m_view->present(s);
        m_view->showChart(chart);
        QCOMPARE(m_view->chartShown(), chart);
        // Painted as on the screen; the view lists what it drew.
        m_view->grab();
    }

    // What overlaps on the screen shown: no two texts, no text and control, no text
    // of the view's own and the picture, no control but the top strip's buttons and
    // the picture, nothing and the chart; the view over the whole banner.
    QStringList faultsOnScreen()
    {
        Form1 &window = *m_window;
        TrainingView &view = *m_view;
        const QPoint at = view.pos();
        QList<DrawnText> own;
        for (DrawnText t : view.drawnTexts()) {
            t.box.translate(at);
            own << t;
        }
        if (view.passageField().isVisible())
            for (DrawnText t : view.passageField().drawnTexts()) {
                t.box.translate(view.passageField().pos() + at);
                own << t;
            }
        QList<DrawnText> inPicture;
        for (DrawnText t : view.pictureTexts()) {
            t.box.translate(at);
            inPicture << t;
        }
        const QRectF picture = view.pictureArea().translated(at);
        struct Control
        {
            QString name;
            QRect box;
            bool topStrip;
        };
        QList<Control> controls;
        for (QWidget *w : view.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && (qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w)))
                controls << Control{w->accessibleName(), inWindow(*w, window), w == &view.progressButton()};
        QPushButton &leave = window.training().button();
        controls << Control{u"the leave button"_s, inWindow(leave, window), true};

        QStringList faults;
        const QList<DrawnText> texts = own + inPicture;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (!QRectF(view.geometry()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(texts[i].box))
                faults << u"\"%1\" %2 runs out of the view"_s.arg(texts[i].text, describe(texts[i].box));
            for (qsizetype j = i + 1; j < texts.size(); ++j)
                if (overlap(texts[i].box, texts[j].box))
                    faults << u"\"%1\" %2 overlaps \"%3\" %4"_s.arg(texts[i].text, describe(texts[i].box),
                                                                    texts[j].text, describe(texts[j].box));
            for (const Control &c : controls)
                if (overlap(texts[i].box, c.box))
                    faults << u"\"%1\" %2 lies under %3 %4"_s.arg(texts[i].text, describe(texts[i].box), c.name,
                                                                  describe(c.box));
        }
        for (const DrawnText &t : own)
            if (overlap(t.box, picture))
                faults << u"\"%1\" %2 is drawn over the picture %3"_s.arg(t.text, describe(t.box), describe(picture));
        for (const DrawnText &t : inPicture)
            if (!picture.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box))
                faults << u"the picture's \"%1\" %2 runs out of its area %3"_s.arg(t.text, describe(t.box),
                                                                                   describe(picture));
        for (const Control &c : controls)
            if (overlap(c.box, picture) && (!c.topStrip || !view.chartShown().isEmpty()))
                faults << u"%1 %2 lies over the picture %3"_s.arg(c.name, describe(c.box), describe(picture));

        // Whatever lies topmost at each point: the chart over its whole area; the
        // view (or what it holds, or the leave button) over the whole banner.
        auto ours = [&](const QWidget *w) { return w && (w == &view || view.isAncestorOf(w) || w == &leave); };
        const QRect banner = window.widget(Ctl::Image1)->geometry() & window.rect();
        QStringList shows;
        for (int y = banner.top(); y <= banner.bottom(); y += 3)
            for (const int x : {banner.left(), banner.center().x(), banner.right() - 1, banner.right()})
                if (!ours(window.childAt(x, y)))
                    shows << u"(%1, %2)"_s.arg(x).arg(y);
        if (!shows.isEmpty())
            faults << u"the banner shows at "_s + shows.join(u", ");
        if (!view.chartShown().isEmpty()) {
            const QRect chart = picture.toRect();
            if (chart.isEmpty())
                faults << u"the chart takes no room"_s;
            for (int y = chart.top(); y <= chart.bottom(); y += 3)
                for (int x = chart.left(); x <= chart.right(); x += 3) {
                    const QWidget *top = window.childAt(x, y);
                    if (!top || top->accessibleName() != view.chartShown()) {
                        faults << u"the chart is covered at (%1, %2) by %3"_s.arg(x).arg(y).arg(
                            top ? top->accessibleName() + u' ' + top->objectName() : u"nothing"_s);
                        y = chart.bottom() + 1;
                        break;
                    }
                }
        }
        if (!leave.isVisible())
            faults << u"the leave button is hidden"_s;
        return faults;
    }

private slots:
    void initTestCase()
    {
        quietOffscreenSizeHints();
        setUpApplication();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        m_window = testing::startTheWindow(testing::startKindOfThisRun());
        QVERIFY(m_window);
        Training &training = m_window->training();
        QVERIFY(training.loaded() || QSignalSpy(&training, &Training::ready).wait(10000));
        training.enter();
        QVERIFY(training.active());
        m_view = training.view();
        QVERIFY(m_view && m_view->isVisible());
        m_figures = std::make_shared<const ProgressFigures>(learnerOfThreeMonths());
    }

    // Every screen of the training, with and without a notice of the store's.
    void nothingCoversAnything_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("notice");
        QStringList screens{u"loading"_s, u"exercise"_s, u"slip"_s, u"slip typed"_s, u"summary"_s};
        for (const char *key : {"Y", "C", "K", "A", "M", "Z"})
            screens << u"chart "_s + QLatin1String(key);
        for (int page = 0; page < kProgressPages; ++page)
            screens << u"progress %1"_s.arg(page);
        screens << u"progress 0, no practice yet"_s;
        screens << u"passage"_s << u"passage slip"_s << u"passage test"_s << u"passage result"_s
                << u"test result"_s;
        for (const QString &screen : screens)
            for (const bool notice : {false, true})
                QTest::addRow("%s%s", qPrintable(screen), notice ? ", notice" : "") << screen << notice;
    }

    void nothingCoversAnything()
    {
        QFETCH(QString, screen);
        QFETCH(bool, notice);
        Form1 &window = *m_window;
        TrainingView &view = *m_view;
        if (screen == u"loading") {
            TrainingScreen s;
            show(s, notice);
        } else if (screen == u"exercise") {
            show(exerciseScreen(false), notice);
        } else if (screen == u"slip") {
            show(exerciseScreen(true), notice);
        } else if (screen == u"slip typed") {
            // A slip as the trainer words it, on the character it shows: a key no
            // code of it begins with.
            const training::Card card = *window.training().trainer().current();
            QChar wrong = u'Z';
            for (const QChar k : u"ZXQPYU"_s)
                if (std::none_of(card.accepted.begin(), card.accepted.end(),
                                 [&](const QString &code) { return code.startsWith(k); })) {
                    wrong = k;
                    break;
                }
            QTest::keyClick(&view, Qt::Key(Qt::Key_A + (wrong.unicode() - u'A')));
            QVERIFY(view.screen().wrong);
            show(view.screen(), notice);
        } else if (screen == u"summary") {
            show(summaryScreen(), notice);
        } else if (screen.startsWith(u"chart ")) {
            show(exerciseScreen(true), notice, u"Show_"_s + screen.back());
        } else if (screen.startsWith(u"passage") || screen == u"test result") {
            // The longest passage, typed some way with a slip, its field scrolled on.
            const bool test = screen.contains(u"test");
            const auto &all = training::builtInPassages();
            const training::Passage &p = *std::max_element(
                all.begin(), all.end(), [](const auto &a, const auto &b) { return a.length < b.length; });
            training::testing::FakeClock clock;
            training::PassageTyping typing(clock, p.name, p.text, test ? training::kTestSeconds : 0);
            const QList<uint> text = p.text.toUcs4();
            for (int i = 0; i < 60; ++i) {
                clock.t += 900;
                typing.commit(i == 40 ? u"錯"_s : QString::fromUcs4(reinterpret_cast<const char32_t *>(&text[i]), 1));
            }
            TrainingScreen s;
            s.exercise = test ? 2 : 1;
            if (screen.endsWith(u"result")) {
                clock.t += 300'000;
                typing.finish();
                const words::SummaryWords w = words::passageResult(typing, 20);
                s.kind = TrainingScreen::Kind::Summary;
                s.title = w.title;
                s.lines = w.lines;
                s.next = w.next;
                s.help = words::passageHelp(true);
                view.passageField().show(nullptr, {}, false);
            } else {
                s.kind = TrainingScreen::Kind::Passage;
                s.help = words::passageHelp(false);
                if (screen.endsWith(u"slip"))
                    s.hint = words::passageSlip(text[40], U'錯', u"HQ"_s);
                view.passageField().show(&typing, words::passageTitle(p, test), test);
            }
            s.status = words::passageStatus(typing.figures(), typing);
            show(s, notice);
            QVERIFY(view.passageField().isVisible() == (s.kind == TrainingScreen::Kind::Passage));
            const QStringList faults = faultsOnScreen();
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            QVERIFY(!view.drawnTexts().isEmpty());
            view.passageField().show(nullptr, {}, false);
            return;
        } else if (screen.endsWith(u"no practice yet")) {
            show(progressScreen(ProgressPage::Speed, std::make_shared<const ProgressFigures>()), notice);
        } else {
            show(progressScreen(ProgressPage(screen.back().digitValue()), m_figures), notice);
        }

        const QStringList faults = faultsOnScreen();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The screen is not empty: its texts were seen.
        QVERIFY(!view.drawnTexts().isEmpty() || !view.chartShown().isEmpty());
    }

    // The rule behind a slip breaks between its phrases: no line begins or ends
    // inside a code, a pair of radicals or a letter with its radical.
    void slipsRuleBreaksBetweenPhrases_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("whole");
        QTest::newRow("first and last swapped")
            << kLongHint << QStringList{u"MF"_s, u"一火"_s, u"HP"_s, u"OP"_s, u"F1"_s};
        QTest::newRow("the whole Cangjie code")
            << u"速成只打倉頡碼 MFBC 的首尾兩碼：MC 一金。（字典作 MB，輸入法作 MC。）按 F1 看 C 鍵的轉換表。再打一次 MC。"_s
            << QStringList{u"MFBC"_s, u"MC"_s, u"一金"_s, u"MB"_s, u"F1"_s};
        QTest::newRow("letters with their radicals")
            << u"先打首碼 A（日），再打尾碼 B（月）。（字典作 BA，輸入法作 AB。）按 F1 看 K 鍵的轉換表。再打一次 AB。"_s
            << QStringList{u"A（日）"_s, u"B（月）"_s, u"BA"_s, u"AB"_s};
        QTest::newRow("a phrase longer than a line")
            << u"這部分的形狀在 K 鍵，速成碼卻是 M（一）而不是字典裏面所寫的那一個長長長長長長長長長長長長的碼 HPHPHP。"_s
            << QStringList{u"M（一）"_s, u"HPHPHP"_s};
        // Smaller type where the rule would reach the lines below it.
        QTest::newRow("a rule of many lines")
            << u"尾碼是倉頡碼 MFBC 的最後一碼，不是第二碼：MC 一金。（字典作 MB，輸入法作 MC。）"_s
               u"這部分的形狀在 K 鍵，速成碼卻是 M（一）。按 F1 看 K 鍵的轉換表。先打首碼 M（一），"_s
               u"再打尾碼 C（金）。首尾兩碼之間的倉頡碼不用打，速成只要首尾兩碼。再打一次 MC。"_s
            << QStringList{u"MFBC"_s, u"一金"_s, u"M（一）"_s, u"C（金）"_s, u"F1"_s};
    }

    void slipsRuleBreaksBetweenPhrases()
    {
        QFETCH(QString, hint);
        QFETCH(QStringList, whole);
        for (const bool notice : {false, true}) {
            TrainingScreen s = exerciseScreen(true);
            s.hint = hint;
            show(s, notice);
            const QStringList lines = linesOf(hint, m_view->drawnTexts());
            QVERIFY2(lines.size() > 1, qPrintable(u"the hint in one line or not found: "_s + lines.join(u" | ")));
            for (const QString &w : whole)
                QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(w); }),
                         qPrintable(w + u" is broken: "_s + lines.join(u" | ")));
            const QStringList faults = faultsOnScreen();
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                const QChar end = lines[i].back();
                const QChar start = lines[i + 1].front();
                const bool latin = end.unicode() < 0x80 && end.isLetterOrNumber() && start.unicode() < 0x80 &&
                                   start.isLetterOrNumber();
                QVERIFY2(!latin && !QStringView(u"，。；：、）").contains(start) && end != u'（',
                         qPrintable(lines.join(u" | ")));
            }
        }
    }

    // The store's notice after an export: the path whole, in two lines where it
    // takes them; one too long for two lines gives way in its middle, the sentence's
    // start and end kept.
    void noticeShowsAPathWhole_data()
    {
        QTest::addColumn<bool>("progress");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("whole");
        const QString shortPath = u"/home/ana/brevik-練習紀錄-2026-12-14.csv"_s;
        const QString longPath = u"/home/learner/Documents/typing practice/brevik/brevik-練習紀錄-2026-12-14.csv"_s;
        const QString hugePath = u"/media/learner/USB-STICK/"_s + u"a-rather-long-folder-name/"_s.repeated(8) +
                                 u"brevik-練習紀錄-2026-12-14.csv"_s;
        QTest::newRow("exercise, a short path") << false << shortPath << true;
        QTest::newRow("exercise, a long path") << false << longPath << true;
        QTest::newRow("exercise, a path too long") << false << hugePath << false;
        QTest::newRow("progress, a long path") << true << longPath << true;
        QTest::newRow("progress, a path too long") << true << hugePath << false;
    }

    void noticeShowsAPathWhole()
    {
        QFETCH(bool, progress);
        QFETCH(QString, path);
        QFETCH(bool, whole);
        TrainingScreen s = progress ? progressScreen(ProgressPage::Speed, m_figures) : exerciseScreen(false);
        s.notice = u"已匯出 1234 次練習到 %1。"_s.arg(path);
        show(s, false);
        // The notice's lines: from its first to the status line, drawn after it.
        const QList<DrawnText> &texts = m_view->drawnTexts();
        QStringList lines;
        for (const DrawnText &t : texts) {
            if (!lines.isEmpty() && s.status.startsWith(QString(t.text).replace(QChar::Nbsp, u' ')))
                break;
            if (!lines.isEmpty() || t.text.startsWith(u"已匯出"_s))
                lines << t.text;
        }
        QVERIFY2(!lines.isEmpty() && lines.size() <= 2, qPrintable(lines.join(u" | ")));
        if (whole) {
            QVERIFY2(linesOf(s.notice, texts) == lines, qPrintable(lines.join(u" | ")));
        } else {
            const QString shown = lines.join(QString());
            QVERIFY2(shown.contains(u'…') && shown.startsWith(u"已匯出 1234 次練習到"_s) && shown.endsWith(u".csv。"_s),
                     qPrintable(lines.join(u" | ")));
        }
    }

    // The speed's picture: each day's accuracy dot on the accuracy axis's gridline
    // that its figure labels, its codes a minute at the top of its bar on the left
    // axis, its recall on the recall axis below. The typing's picture: each day's best
    // test and its passages' speed on the gridline of their characters a minute.
    void seriesLieOnTheirAxes_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("axisTop");
        QTest::addColumn<QString>("axisBottom");
        // The Okabe-Ito colours of the picture's legend.
        const QColor sky(0x56, 0xB4, 0xE9);
        const QColor orange(0xE6, 0x9F, 0x00);
        const QColor green(0x00, 0x9E, 0x73);
        // The least accurate day's 55 % puts the axis from 40 % in four steps of 15.
        const QString top = u"100%"_s;
        const QString bottom = u"40%"_s;
        QTest::newRow("accuracy 55%") << int(ProgressPage::Speed) << u"10/12"_s << orange << false << u"55%"_s << top << bottom;
        QTest::newRow("accuracy 85%") << int(ProgressPage::Speed) << u"12/12"_s << orange << false << u"85%"_s << top << bottom;
        QTest::newRow("accuracy 100%") << int(ProgressPage::Speed) << u"14/12"_s << orange << false << u"100%"_s << top << bottom;
        QTest::newRow("15 codes a minute") << int(ProgressPage::Speed) << u"10/12"_s << sky << true << u"15"_s << top << bottom;
        QTest::newRow("30 codes a minute") << int(ProgressPage::Speed) << u"12/12"_s << sky << true << u"30"_s << top << bottom;
        QTest::newRow("7.5 codes a minute") << int(ProgressPage::Speed) << u"14/12"_s << sky << true << u"7.5"_s << top << bottom;
        QTest::newRow("recall 1 s") << int(ProgressPage::Speed) << u"10/12"_s << green << false << u"1s"_s << u"2s"_s << u"0s"_s;
        QTest::newRow("recall 2 s") << int(ProgressPage::Speed) << u"12/12"_s << green << false << u"2s"_s << u"2s"_s << u"0s"_s;
        // The typing's axis: up to 40 characters a minute in steps of 10.
        const QColor yellow(0xF0, 0xE4, 0x42);
        const int typing = int(ProgressPage::Typing);
        QTest::newRow("a test of 20") << typing << u"10/12"_s << yellow << false << u"20"_s << u"40"_s << u"0"_s;
        QTest::newRow("a test of 30") << typing << u"12/12"_s << yellow << false << u"30"_s << u"40"_s << u"0"_s;
        QTest::newRow("passages at 10") << typing << u"10/12"_s << sky << false << u"10"_s << u"40"_s << u"0"_s;
        QTest::newRow("passages at 30") << typing << u"14/12"_s << sky << false << u"30"_s << u"40"_s << u"0"_s;
    }

    void seriesLieOnTheirAxes()
    {
        QFETCH(int, page);
        QFETCH(QString, date);
        QFETCH(QColor, colour);
        QFETCH(bool, bar);
        QFETCH(QString, label);
        QFETCH(QString, axisTop);
        QFETCH(QString, axisBottom);
        // Three days of practice with a day between, so that no line joins the dots.
        ProgressFigures f;
        f.today = QDate(2026, 12, 14).toJulianDay();
        const struct
        {
            int tries;
            double accuracy;
            double codesPerMinute;
            int recall;
        } days[] = {{40, 0.55, 15, 1000}, {}, {60, 0.85, 30, 2000}, {}, {20, 1.0, 7.5, 500}};
        for (int i = 0; i < 5; ++i)
            f.days.push_back(
                {f.today - 4 + i, days[i].tries, days[i].accuracy, days[i].codesPerMinute, days[i].recall});
        // Tests and passages on the same days: the best test, the passages' median.
        const struct
        {
            double test;
            double passage;
        } typed[] = {{20, 10}, {-1, -1}, {30, -1}, {-1, -1}, {-1, 30}};
        for (int i = 0; i < 5; ++i)
            f.typing.push_back({f.today - 4 + i, typed[i].test, typed[i].passage, typed[i].test >= 0 ? 1 : 0,
                                typed[i].passage >= 0 ? 1 : 0});
        // As the view draws it, at the screen's scale.
        const qreal ratio = qApp->devicePixelRatio();
        const QSizeF size(583, 253);
        QImage image((size * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        QList<DrawnText> texts;
        {
            QPainter p(&image);
            drawProgress(p, f, ProgressPage(page), size, &texts);
        }
        const qreal x = xOfDate(texts, date);
        const qreal line = yOfLabel(texts, label);
        const qreal from = yOfLabel(texts, axisTop) - 4;
        const qreal to = yOfLabel(texts, axisBottom) + 4;
        QVERIFY2(x >= 0 && line >= 0 && from >= 0 && to >= 0, "the dates and the axes' figures are written");
        // The series' pixels in the day's column, within its axis.
        QList<int> rows;
        const int column = int(x * ratio);
        for (int y = int(from * ratio); y <= int(to * ratio); ++y)
            if (near(image.pixel(column, y), colour))
                rows << y;
        QVERIFY2(!rows.isEmpty(), "the series is drawn in the day's column");
        // A bar's top, a dot's middle.
        const qreal at = bar ? rows.front() / ratio : (rows.front() + rows.back() + 1) / 2.0 / ratio;
        QVERIFY2(std::abs(at - line) <= 1.5,
                 qPrintable(u"drawn at %1, the line of %2 is at %3"_s.arg(at).arg(label).arg(line)));
    }

    // A passage's result says which of the characters got wrong come back in the
    // codes: those the deck has, not punctuation.
    void passageResultSaysWhatComesBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("characters") << u"天他，入"_s << u"最常錯：地 人，會放進速成碼練習。"_s;
        QTest::newRow("a character and a comma") << u"天他。人"_s << u"最常錯：地 ，；地 會放進速成碼練習。"_s;
        QTest::newRow("a comma only") << u"天地。人"_s << u"最常錯：，。"_s;
    }

    void passageResultSaysWhatComesBack()
    {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        training::testing::FakeClock clock;
        training::PassageTyping typing(clock, u"T01"_s, u"天地，人"_s);
        typing.commit(typed);
        typing.finish();
        const QStringList lines = words::passageResult(typing, 20).lines;
        QVERIFY2(lines.contains(line), qPrintable(lines.join(u" | ")));
    }

    // The code letters' face: its zero carries a mark where O has none, and its I has
    // serifs, wider than | and l, at each size the exercise draws them.
    void codeLettersAreTellable_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::newRow("typed after the first two, 16") << 16 << false;
        QTest::newRow("the right code, bold 26") << 26 << true;
        QTest::newRow("the typed keys, bold 34") << 34 << true;
    }

    void codeLettersAreTellable()
    {
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QFont font = trainingstyle::code(pixels, bold);
        const Glyph o = glyphOf(font, u'O');
        const Glyph zero = glyphOf(font, u'0');
        const Glyph i = glyphOf(font, u'I');
        const Glyph bar = glyphOf(font, u'|');
        const Glyph l = glyphOf(font, u'l');
        auto middle = [](const QRect &box) {
            return QRect(box.center().x() - box.width() / 8, box.center().y() - box.height() / 8, box.width() / 4 + 1,
                         box.height() / 4 + 1);
        };
        const QString face = QFontInfo(font).family();
        QVERIFY2(inkIn(o, middle(o.box)) == 0, qPrintable(face));
        QVERIFY2(inkIn(zero, middle(zero.box)) > 0, qPrintable(face + u": its zero is an O"_s));
        QVERIFY2(i.box.width() >= 2 * bar.box.width(), qPrintable(face + u": its I is a bar"_s));
        // I and l differ in a third of the ink they have between them at least.
        int either = 0;
        int one = 0;
        for (int y = 0; y < i.image.height(); ++y)
            for (int x = 0; x < i.image.width(); ++x) {
                const bool a = qGray(i.image.pixel(x, y)) < 128;
                const bool b = qGray(l.image.pixel(x, y)) < 128;
                either += a || b;
                one += a != b;
            }
        QVERIFY2(one * 3 >= either, qPrintable(face + u": its I looks like its l"_s));
    }

    // Where no face marks its zero, one whose I has serifs and whose zero is narrower
    // than O; the face that marks its zero wherever there is one.
    void codeFaceFallsBack_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("a marked zero first")
            << QStringList{u"DejaVu Sans Mono"_s, u"DejaVu Serif"_s} << u"DejaVu Sans Mono"_s;
        QTest::newRow("a marked zero later")
            << QStringList{u"DejaVu Sans"_s, u"DejaVu Serif"_s, u"DejaVu Sans Mono"_s} << u"DejaVu Sans Mono"_s;
        QTest::newRow("serifs alone") << QStringList{u"DejaVu Sans"_s, u"DejaVu Serif"_s} << u"DejaVu Serif"_s;
        QTest::newRow("none tells them apart") << QStringList{u"DejaVu Sans"_s} << QString();
    }

    void codeFaceFallsBack()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        QCOMPARE(trainingstyle::chooseCodeFamily(installed), chosen);
    }
};

QTEST_MAIN(TestTrainingScreens)
#include "tst_trainingscreens.moc"
