// The code of the character in the practice box: the table built into the program
// against the dictionary, the code framed against the one the trainer teaches, and
// what the window shows for a text and a cursor: the frames over the keys, as the
// screen shows them, the line in the box, what a screen reader reads, and that a
// click on a framed key is a click on the key. Run once of each kind of start.

#include "application.h"
#include "codelookup.h"
#include "codes.h"
#include "deck.h"
#include "form1.h"
#include "keyframes.h"
#include "offscreen.h"
#include "picturepanel.h"
#include "practicebox.h"
#include "practicelookup.h"
#include "startedwindow.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace tutor;
using namespace tutor::testing;
using namespace Qt::StringLiterals;

class TestLookup : public QObject
{
    Q_OBJECT

    std::unique_ptr<Form1> m_window;

    QWidget *w(Ctl c) const { return m_window->widget(c); }
    PracticeBox *box() const { return static_cast<PracticeBox *>(w(Ctl::Text1)); }
    static Ctl key(QChar letter) { return nth(Ctl::A, letter.unicode() - u'A'); }

    QStringList onShow() const
    {
        QStringList out;
        for (int i = indexOf(Ctl::Show_A); i < kControlCount; ++i)
            if (!w(Ctl(i))->isHidden())
                out << nameString(Ctl(i));
        return out;
    }

    // A point of the key's outer frame band, in the window: half-way down its left edge.
    QPoint framePoint(Ctl k, int band) const
    {
        const QRect r = w(k)->geometry();
        return QPoint(r.left() + band * KeyFrames::kWidth + 1, r.top() + r.height() / 2);
    }

private slots:
    void initTestCase()
    {
        quietOffscreenSizeHints();
        setUpApplication();
    }

    void init()
    {
        m_window = startTheWindow(startKindOfThisRun());
        QVERIFY(m_window);
    }

    void cleanup() { m_window.reset(); }

    // Every code of the dictionary, and no code where it has none.
    void tableAgreesWithTheDictionary()
    {
        QFile file(QStringLiteral(TUTOR_KCANGJIE_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QHash<char32_t, QString> dictionary;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() == 3 && f[1] == "kCangjie")
                dictionary.insert(char32_t(f[0].mid(2).toUInt(nullptr, 16)), QString::fromLatin1(f[2]));
        }
        QCOMPARE(dictionary.size(), 29189);
        QCOMPARE(assets::codedCharacterCount(), std::size_t(dictionary.size()));
        int beyondTheBasicPlane = 0;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const std::optional<assets::CangjieCode> code = assets::cangjieCode(c);
            const QString want = dictionary.value(c);
            if (code.has_value() != !want.isEmpty() || (code && code->text() != want))
                QFAIL(qPrintable(u"U+%1: the table has \"%2\", the dictionary \"%3\""_s.arg(uint(c), 4, 16, QChar(u'0'))
                                     .arg(code ? code->text() : u"none"_s, want)));
            beyondTheBasicPlane += code && c > 0xFFFF;
        }
        QCOMPARE(beyondTheBasicPlane, 1646);
        QCOMPARE(assets::cangjieCode(0x110000).has_value(), false);
        QCOMPARE(assets::cangjieCode(U'彎')->quick(), u"VN"_s);
        QCOMPARE(assets::cangjieCode(U'日')->quick(), u"A"_s);
    }

    // The code framed is the one the trainer teaches, for every character it trains
    // that the dictionary knows; 440 characters in all take another code in the
    // input methods than in the dictionary.
    void codeIsTheOneTaught()
    {
        int differ = 0;
        for (const training::Card &card : training::Deck::builtIn().cards()) {
            const std::optional<CodeShown> shown = codeOf(card.character);
            QCOMPARE(shown.has_value(), !card.dictionary.isEmpty());
            if (!shown)
                continue;
            if (shown->quick != card.code)
                QFAIL(qPrintable(card.text() + u": the lookup gives "_s + shown->quick + u", the trainer teaches "_s +
                                 card.code));
            QCOMPARE(shown->line.contains(u"舊字典作 "_s + card.dictionaryQuick() + u' '),
                     !card.dictionaryQuick().isEmpty());
        }
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const std::optional<CodeShown> shown = codeOf(c);
            differ += shown && shown->quick != assets::cangjieCode(c)->quick();
        }
        QCOMPARE(differ, 440);
    }

    void framesAndLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");   // where the selection starts; -1: the end
        QTest::addColumn<int>("position"); // where the cursor stands; -1: the end
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("line");

        QTest::newRow("one-letter code") << u"日"_s << -1 << -1 << u"A"_s << u"日 A 日 · 轉換表 B"_s;
        QTest::newRow("two-letter code") << u"我們速"_s << -1 << -1 << u"YL"_s << u"速 YL 卜中"_s;
        QTest::newRow("one key, both codes") << u"井"_s << -1 << -1 << u"TT"_s << u"井 TT 廿廿 · 轉換表 E K"_s;
        // Where the input methods take another code, theirs is framed: typed, it gives
        // the character. The dictionary's is named after it.
        QTest::newRow("input methods: OP, dictionary: HP")
            << u"怎"_s << -1 << -1 << u"OP"_s << u"怎 OP 人心 · 舊字典作 HP 竹心"_s;
        QTest::newRow("input methods: MR, dictionary: HR")
            << u"吞"_s << -1 << -1 << u"MR"_s << u"吞 MR 一口 · 舊字典作 HR 竹口"_s;
        QTest::newRow("input methods: UE, dictionary and chart: NE")
            << u"函"_s << -1 << -1 << u"UE"_s << u"函 UE 山水 · 舊字典作 NE 弓水 · 轉換表 F 作 NE"_s;
        QTest::newRow("beyond the basic plane") << u"𠀅"_s << -1 << -1 << u"YO"_s << u"𠀅 YO 卜人"_s;
        QTest::newRow("a chart teaches another code")
            << u"彎"_s << -1 << -1 << u"VN"_s << u"彎 VN 女弓 · 轉換表 C E H X 作 FN"_s;
        QTest::newRow("charts agree and differ")
            << u"毛"_s << -1 << -1 << u"HU"_s << u"毛 HU 竹山 · 轉換表 U；Y 作 HP"_s;
        QTest::newRow("second form on a chart")
            << u"口"_s << -1 << -1 << u"R"_s << u"口 R 口 · 轉換表 K；K 另一寫法作 BM"_s;
        QTest::newRow("variation selector") << u"中\U000E0100"_s << -1 << -1 << u"L"_s << u"中 L 中 · 轉換表 U"_s;
        QTest::newRow("without a code") << u"速𠀀"_s << -1 << -1 << QString() << QString();
        QTest::newRow("punctuation") << u"速。"_s << -1 << -1 << QString() << QString();
        QTest::newRow("combining mark") << u"中\u0301"_s << -1 << -1 << QString() << QString();
        QTest::newRow("Latin text") << u"Quick"_s << -1 << -1 << QString() << QString();
        QTest::newRow("empty box") << QString() << -1 << -1 << QString() << QString();
        QTest::newRow("after a line break") << u"速\n"_s << -1 << -1 << QString() << QString();
        QTest::newRow("cursor at the start") << u"速"_s << 0 << 0 << QString() << QString();
        QTest::newRow("inside a surrogate pair") << u"𠀅"_s << 1 << 1 << QString() << QString();
        QTest::newRow("one character selected") << u"速成"_s << 0 << 1 << u"YL"_s << u"速 YL 卜中"_s;
        QTest::newRow("selected backwards") << u"速成"_s << 2 << 1 << u"IS"_s << u"成 IS 戈尸"_s;
        QTest::newRow("two characters selected") << u"速成"_s << 0 << 2 << QString() << QString();
        QTest::newRow("all of a long text selected")
            << QString(u"速成"_s).repeated(5000) << 0 << -1 << QString() << QString();
        QString big = u"速成輸入法 Quick 練習。\n"_s.repeated(5 << 20 >> 5) + u"彎"_s; // 5 MB in UTF-16
        QTest::newRow("5 MB box") << big << -1 << -1 << u"VN"_s << u"彎 VN 女弓 · 轉換表 C E H X 作 FN"_s;
    }

    void framesAndLine()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, frames);
        QFETCH(QString, line);

        box()->setPlainText(text);
        QTextCursor cursor = box()->textCursor();
        const int end = box()->document()->characterCount() - 1;
        cursor.setPosition(anchor < 0 ? end : anchor);
        cursor.setPosition(position < 0 ? end : position, QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
        QCoreApplication::processEvents();

        // What the frames are, and what the screen shows of them on every key.
        const KeyFrames &shown = m_window->keyFrames();
        const QString framed = (shown.first() ? nameString(*shown.first()) : QString()) +
                               (shown.last() ? nameString(*shown.last()) : QString());
        QCOMPARE(framed, frames);
        const QImage screen = m_window->grab().toImage();
        for (int k = 0; k < 26; ++k) {
            const QChar letter(u'A' + k);
            const auto *panel = static_cast<const PicturePanel *>(w(key(letter)));
            const QColor picture = panel->kept().pixelColor(framePoint(key(letter), 0) - panel->pos());
            const bool first = !frames.isEmpty() && frames.front() == letter;
            const bool last = frames.size() > 1 && frames.back() == letter;
            const QColor outer = first ? KeyFrames::firstColour() : last ? KeyFrames::lastColour() : picture;
            QCOMPARE(screen.pixelColor(framePoint(key(letter), 0)), outer);
            if (first && last)
                QCOMPARE(screen.pixelColor(framePoint(key(letter), 1)), KeyFrames::lastColour());
        }

        // The line: in the box, away from the cursor, and read by a screen reader.
        QCOMPARE(box()->hint(), line);
        QCOMPARE(QAccessible::queryAccessibleInterface(box())->text(QAccessible::Description), line);
        QCOMPARE(box()->hintRect().isEmpty(), line.isEmpty());
        if (!line.isEmpty()) {
            QVERIFY(box()->viewport()->rect().contains(box()->hintRect()));
            QVERIFY(!box()->hintRect().intersects(box()->cursorRect()));
            const QImage hint = box()->viewport()->grab(box()->hintRect()).toImage();
            const QRgb base = box()->palette().color(QPalette::Base).rgb();
            int ink = 0;
            for (int y = 0; y < hint.height(); ++y)
                for (int x = 0; x < hint.width(); ++x)
                    ink += hint.pixel(x, y) != base;
            QVERIFY2(ink > 20, "the line is not drawn");
        }
        QCOMPARE(box()->toPlainText(), text);

        // The frames take no click: the key under them does.
        if (!frames.isEmpty()) {
            const QPoint at = framePoint(key(frames.back()), 0);
            QCOMPARE(m_window->childAt(at), w(key(frames.back())));
            QTest::mouseClick(w(key(frames.back())), Qt::LeftButton, {},
                              w(key(frames.back()))->mapFrom(m_window.get(), at));
            QCOMPARE(onShow(), QStringList{u"Show_"_s + frames.back()});
        }
    }

    // Each change of the box, however many signals it sends, is looked up once,
    // after "速成" was typed and "彎" copied.
    void lookedUpOncePerChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("character"); // whose line the box then shows
        QTest::newRow("a character from the input method") << u"commit"_s << u"井"_s;
        QTest::newRow("Return") << u"return"_s << QString();
        QTest::newRow("Backspace") << u"backspace"_s << u"速"_s;
        QTest::newRow("a paste") << u"paste"_s << u"彎"_s;
        QTest::newRow("the clear button") << u"clear"_s << QString();
    }

    void lookedUpOncePerChange()
    {
        QFETCH(QString, change);
        QFETCH(QString, character);
        QInputMethodEvent typed;
        typed.setCommitString(u"速成"_s);
        QApplication::sendEvent(box(), &typed);
        QGuiApplication::clipboard()->setText(u"彎"_s);
        QCoreApplication::processEvents();
        const int before = m_window->lookup().lookups();
        if (change == u"commit") {
            QInputMethodEvent commit;
            commit.setCommitString(u"井"_s);
            QApplication::sendEvent(box(), &commit);
        } else if (change == u"return") {
            QTest::keyClick(box(), Qt::Key_Return);
        } else if (change == u"backspace") {
            QTest::keyClick(box(), Qt::Key_Backspace);
        } else if (change == u"paste") {
            QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::mouseClick(w(Ctl::Command2), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        QCOMPARE(m_window->lookup().lookups(), before + 1);
        QCOMPARE(box()->hint().section(u' ', 0, 0), character);
    }

    // The line stands where it covers no text while a corner of the box is free;
    // where text fills both, in the half the cursor is not in.
    void lineCoversNoText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor"); // -1: the end
        QTest::addColumn<bool>("free");
        QTest::addColumn<int>("lines");                        // as the box wraps the text
        const QString text = u"速成輸入法練習"_s.repeated(11); // 26 characters to a line
        QTest::newRow("one short line") << text.left(2) << -1 << true << 1;
        QTest::newRow("a short line under a long one") << text.left(30) << -1 << true << 2;
        QTest::newRow("a long line under a long one") << text.left(50) << -1 << true << 2;
        QTest::newRow("a short line over long ones") << u"速成\n"_s + text.left(60) << 2 << true << 1;
        QTest::newRow("three long lines, typing at the end") << text.left(76) << -1 << true << 3;
        QTest::newRow("three long lines, the cursor in the first") << text.left(76) << 5 << false << 3;
        QTest::newRow("full lines, the cursor in the fifth") << text.repeated(3) << 110 << false << 9;
    }

    void lineCoversNoText()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(bool, free);
        QFETCH(int, lines);
        box()->setPlainText(text);
        QTextCursor c = box()->textCursor();
        c.setPosition(cursor < 0 ? int(text.size()) : cursor);
        box()->setTextCursor(c);
        QCoreApplication::processEvents();
        const QString hint = box()->hint();
        QVERIFY(!hint.isEmpty());
        QCOMPARE(box()->document()->firstBlock().layout()->lineCount(), lines);

        // The text alone, without the hint and without the cursor.
        box()->setHint(QString());
        box()->setCursorWidth(0);
        const QImage bare = box()->viewport()->grab().toImage();
        box()->setHint(hint);
        const QRect at = box()->hintRect();
        const QRect cursorAt = box()->cursorRect();
        QVERIFY2(!at.intersects(cursorAt), "the line covers the cursor");
        const QRgb base = box()->palette().color(QPalette::Base).rgb();
        int ink = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                ink += bare.pixel(x, y) != base;
        if (free) {
            QCOMPARE(ink, 0);
        } else {
            QVERIFY(ink > 0);
            const bool cursorBelow = cursorAt.center().y() >= box()->viewport()->height() / 2;
            QCOMPARE(at.center().y() < box()->viewport()->height() / 2, cursorBelow);
        }
    }
};

QTEST_MAIN(TestLookup)
#include "tst_lookup.moc"
