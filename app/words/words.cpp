/*
 * Turns the training library's result values (slip judgements, the store's open condition, CSV
 * faults, unsaved tries, session and passage figures) into the sentences the window and the
 * command line show. Every function is a stateless mapping, mostly a switch over an enum or a few
 * fields feeding QString::arg(). A case meaning "no problem" breaks out of its switch and falls
 * through to an empty QString, which callers take as nothing to say. Anonymous-namespace helpers
 * share formatting such as spaced keys, full-width bracketed radicals and minute:second times.
 * Texts reached from more than one enum are kept in one helper so both paths use identical words.
 */
#include "words.h"

#include "codes.h"

#include <QDir>
#include <QFileInfo>

namespace tutor::words {

using namespace Qt::StringLiterals;
using namespace training;

namespace {

// A Quick letter with the radical it stands for: "A（日）".
QString named(QChar letter)
{
    // Full-width brackets are used so the radical sits naturally inside the surrounding Chinese
    // sentence; the radical comes from assets::quickRadical for that single letter.
    return QString(letter) + u'（' + assets::quickRadical(letter) + u'）';
}

// Said alike of a field the CSV cannot read and of a try the log cannot hold.
QString notOneCharacter()
{
    return u"character 欄應只有一個字"_s;
}

// Shared by TryProblem::GapNegative and CsvFault::Kind::GapNotANumber, so a negative gap and an
// unreadable one get the same message.
QString gapsNotNumbers()
{
    return u"gaps 欄的數字無效"_s;
}

} // namespace

// Only five slip kinds have a rule; None and Other return an empty string, and hint() then carries
// on with its remaining parts. Swapped reads code[0] and code[1], so it relies on the card's code
// having two letters.
QString slipRule(const Judgement &j, const Card &card)
{
    const QString &code = card.code;
    // The code, a space, then the radicals of each of its letters; both Cangjie slips show this so
    // the learner sees the right code beside its parts.
    const QString whole = code + u' ' + assets::quickRadicals(code);
    switch (j.slip) {
    case Slip::Swapped: return u"先打首碼 %1，再打尾碼 %2。"_s.arg(named(code[0]), named(code[1]));
    case Slip::WholeCangjie: return u"速成只打倉頡碼 %1 的首尾兩碼：%2。"_s.arg(card.cangjie, whole);
    case Slip::CangjieSecond: return u"尾碼是倉頡碼 %1 的最後一碼，不是第二碼：%2。"_s.arg(card.cangjie, whole);
    case Slip::ShapeKey: return u"這部分的形狀在 %1 鍵，速成碼卻是 %2。"_s.arg(QString(j.chart), named(j.expected));
    case Slip::Neighbour: return u"按了 %1 旁邊的鍵 %2。"_s.arg(QString(j.expected), QString(j.typed));
    case Slip::None:
    case Slip::Other: break;
    }
    return {};
}

QString hint(const Judgement &j, const Card &card)
{
    // Parts are appended in a fixed order: the rule (possibly empty), the dictionary's differing
    // code, the chart pointer when the judgement names a chart, and finally the retry line, which
    // is always added, so the result is never empty.
    QString out = slipRule(j, card);
    if (const QString other = card.dictionaryQuick(); !other.isEmpty())
        out += u"（字典作 %1，輸入法作 %2。）"_s.arg(other, card.code);
    if (!j.chart.isNull())
        out += u"按 F1 看 %1 鍵的轉換表。"_s.arg(j.chart);
    out += u"再打一次 %1。"_s.arg(card.code);
    return out;
}

QString storeCondition(const OpenResult &r)
{
    // Only the set-aside file's name is shown, not its directory, while the store's own path is
    // shown in full with native separators.
    const QString path = QDir::toNativeSeparators(r.path);
    const QString setAsideAs = QFileInfo(r.setAsideAs).fileName();
    // Appended to both NotWritable and Newer, the two conditions where past records still show but
    // this session's tries are not stored.
    const QString readOnly = u"，只供閱讀：以往的紀錄照常顯示，今次的練習不會存入。"_s;
    switch (r.condition) {
    case OpenResult::Condition::Fine: break;
    case OpenResult::Condition::NotWritable: return u"練習紀錄檔 %1 不能寫入（沒有寫入權限）"_s.arg(path) + readOnly;
    case OpenResult::Condition::Newer: return u"練習紀錄檔由較新版本的本程式寫成"_s + readOnly;
    case OpenResult::Condition::SetAsideForeign:
        return u"練習紀錄檔並非本程式的檔案，已另存為 %1，訓練改用新的紀錄。"_s.arg(setAsideAs);
    case OpenResult::Condition::SetAsideDamaged:
        return u"練習紀錄檔已損壞，已另存為 %1，訓練改用新的紀錄。"_s.arg(setAsideAs);
    case OpenResult::Condition::CannotOpen: return u"未能開啟或建立練習紀錄檔 %1，今次的練習不會儲存。"_s.arg(path);
    }
    return {};
}

QString tryProblem(TryProblem p)
{
    switch (p) {
    case TryProblem::None: break;
    case TryProblem::TimeOutOfRange: return u"shown_at 欄的時間超出 0000 至 9999 年"_s;
    case TryProblem::NotACharacter: return notOneCharacter();
    case TryProblem::NoKeys: return u"keys 欄是空的"_s;
    case TryProblem::KeyNotAToZ: return u"keys 欄只可以是 A 至 Z"_s;
    case TryProblem::GapNegative: return gapsNotNumbers();
    case TryProblem::GapsNotOnePerKey: return u"gaps 欄的數字與按鍵數目不符"_s;
    case TryProblem::SlipUnknown: return u"slip 欄的數字無效"_s;
    case TryProblem::RightDisagreesWithSlip: return u"right 與 slip 不符：答對時 slip 是 0，答錯時不是 0"_s;
    case TryProblem::FocusUnknown:
        return u"focus 欄應是空的，或 key:、chart: 加一個 A 至 Z 的鍵，或 group: 加一個顏色組的名稱"_s;
    }
    return {};
}

QString passageProblem(PassageProblem p)
{
    switch (p) {
    case PassageProblem::None: break;
    case PassageProblem::TimeOutOfRange: return u"started_at 欄的時間超出 0000 至 9999 年"_s;
    case PassageProblem::NameNotValid: return u"passage 欄應是 1 至 16 個 A 至 Z、a 至 z、0 至 9 或 - 字元"_s;
    case PassageProblem::NothingShown: return u"shown 欄是空的"_s;
    case PassageProblem::ShownNotText: return u"shown 欄有控制字元（例如換行）或無效的字"_s;
    case PassageProblem::NothingTyped: return u"typed 欄是空的"_s;
    case PassageProblem::NotACharacter: return u"typed 欄有控制字元（例如換行）或無效的字"_s;
    case PassageProblem::TimeNegative: return u"pauses、composing、choosing、removed 和 elapsed 欄不可以是負數"_s;
    case PassageProblem::KeyNotAToZ: return u"keys 欄每個字的按鍵只可以是 A 至 Z，沒有按鍵的寫 -"_s;
    case PassageProblem::TestNotValid:
        return u"test 或 deduction 欄無效：deduction 是 0 至 9，練習（test 是 0）的 deduction 是 0"_s;
    }
    return {};
}

// Kinds Try and Passage, and their NotWritable forms, delegate to tryProblem() and
// passageProblem() using f.problem or f.passageProblem; NotWritable adds f.place, the item's
// position, in front.
QString csvFault(const CsvFault &f)
{
    using Kind = CsvFault::Kind;
    switch (f.kind) {
    case Kind::None: break;
    case Kind::CannotRead: return u"未能讀取檔案：%1"_s.arg(f.error);
    case Kind::CannotWrite: return u"未能寫入檔案：%1"_s.arg(f.error);
    case Kind::Empty: return u"檔案是空的"_s;
    case Kind::TooLarge: return u"檔案太大"_s;
    case Kind::WrongColumnNames: return u"欄目名稱不符，第一行應是 "_s + f.columns;
    case Kind::LastLineCut: return u"最後一行不完整"_s;
    case Kind::NotUtf8: return u"不是有效的 UTF-8"_s;
    case Kind::QuoteInField: return u"引號位置不符：有引號的欄目須整欄加上引號"_s;
    case Kind::TextAfterQuote: return u"引號位置不符：收結的引號後面應是逗號或行尾"_s;
    case Kind::QuoteNotClosed: return u"引號沒有收結"_s;
    case Kind::CrWithoutLf: return u"CR 字元後面沒有 LF"_s;
    case Kind::EmptyLine: return u"這一行是空的"_s;
    // Chained arg() calls fill %1 with f.expected and %2 with f.found: expected 7, found 6 gives a
    // message naming both counts.
    case Kind::ColumnCount: return u"欄目數目不符：應有 %1 欄，這行有 %2 欄"_s.arg(f.expected).arg(f.found);
    case Kind::TimeNotValid: return u"shown_at 欄的時間無效，應如 2026-12-13T19:03:05.123Z"_s;
    case Kind::NotOneCharacter: return notOneCharacter();
    case Kind::GapNotANumber: return gapsNotNumbers();
    case Kind::RightNotOneOrZero: return u"right 欄只可以是 1 或 0"_s;
    case Kind::SlipNotANumber: return u"slip 欄的數字無效，應是 0 至 6"_s;
    case Kind::Try: return tryProblem(f.problem);
    case Kind::FromTheFuture: return u"shown_at 欄的時間比這部電腦的時鐘遲超過一日"_s;
    case Kind::UnlockedNotCharacters: return u"unlocked 欄應是一串字"_s;
    case Kind::PassageColumnNames: return u"欄目名稱不符，空行之後應是 "_s + f.columns;
    case Kind::StartedAtNotValid: return u"started_at 欄的時間無效，應如 2026-12-13T19:03:05.123Z"_s;
    case Kind::NumberNotValid: return u"%1 欄的數字無效"_s.arg(f.column);
    case Kind::NotOnePerCharacter: return u"%1 欄的數目與 typed 欄的字數不符"_s.arg(f.column);
    case Kind::Passage: return passageProblem(f.passageProblem);
    case Kind::PassageFromTheFuture: return u"started_at 欄的時間比這部電腦的時鐘遲超過一日"_s;
    case Kind::TryNotWritable: return u"第 %1 個練習無法寫成 CSV：%2"_s.arg(f.place).arg(tryProblem(f.problem));
    case Kind::PassageNotWritable:
        return u"第 %1 篇文章無法寫成 CSV：%2"_s.arg(f.place).arg(passageProblem(f.passageProblem));
    case Kind::ImportStoreReadOnly: return u"練習紀錄檔只供閱讀，沒有匯入"_s;
    case Kind::ImportStoreClosed: return u"練習紀錄檔未開啟，沒有匯入"_s;
    case Kind::ImportNotWritten: return u"未能寫入練習紀錄，紀錄沒有改動"_s;
    case Kind::ExportStoreClosed: return u"練習紀錄檔未開啟，沒有匯出"_s;
    }
    return {};
}

QString exchangeMessage(const ExchangeResult &r)
{
    // An empty fault text means no message at all, even when a file is named.
    const QString what = csvFault(r.fault);
    if (what.isEmpty())
        return {};
    QString where = QDir::toNativeSeparators(r.file);
    if (r.line > 0)
        where += u':' + QString::number(r.line);
    return where.isEmpty() ? what : where + u": "_s + what;
}

QString saveState(const SaveState &s, bool readOnly)
{
    // Nothing waiting means nothing to say, whatever problem is recorded.
    if (s.waiting == 0)
        return {};
    QString why;
    switch (s.problem) {
    case WriteProblem::Full: why = u"磁碟已滿"_s; break;
    case WriteProblem::ReadOnly: why = readOnly ? u"紀錄檔只供閱讀"_s : u"紀錄檔不能寫入"_s; break;
    case WriteProblem::Busy: why = u"紀錄檔正被另一個程式佔用"_s; break;
    // Any WriteProblem other than Full, ReadOnly and Busy gets this generic reason.
    default: why = u"紀錄檔未能寫入"_s; break;
    }
    // A store open for reading only is not tried again this session.
    return readOnly ? u"%1：%2 次練習未存入紀錄檔，關閉時會另存在它旁邊。"_s.arg(why).arg(s.waiting)
                    : u"%1：%2 次練習未存入紀錄檔，已先記下，可以寫入時自動補上。"_s.arg(why).arg(s.waiting);
}

// Returns a string literal with static storage, so the pointer stays valid and is never freed by
// the caller.
const char *commandUsage()
{
    // Said in the manual page's words too: change both together.
    return "usage: brevik [--export FILE | --import FILE | --help]\n"
           "\n"
           "Brevik is a typing tutor for the Quick (Sucheng) codes of Traditional Chinese.\n"
           "Started without an option, it opens its window. With one of the options below,\n"
           "given as its first argument, it opens no window and needs no display.\n"
           "\n"
           "  --export FILE  Writes every try and typed passage in the learner's store to\n"
           "                 FILE as CSV.\n"
           "  --import FILE  Adds the tries and passages of FILE, a CSV file written by\n"
           "                 --export, to the learner's store, leaving out those already\n"
           "                 there. A file that cannot be read or has anything wrong in it\n"
           "                 changes nothing.\n"
           "  --help, -h     Shows this text.\n";
}

QString commandWantsFile(const QString &option)
{
    return u"%1 takes the name of one CSV file"_s.arg(option);
}

QString commandImported(const QString &file, const ExchangeResult &r)
{
    QString out = u"已從 %1 匯入 %2 個練習（檔案中共 %3 個）"_s.arg(file).arg(r.added).arg(r.tries);
    if (r.passages > 0)
        out += u"、%1 篇文章（檔案中共 %2 篇）"_s.arg(r.passagesAdded).arg(r.passages);
    return out;
}

QString commandExported(const QString &file, const ExchangeResult &r)
{
    if (r.passages > 0)
        return u"已把 %1 個練習和 %2 篇文章匯出到 %3"_s.arg(r.tries).arg(r.passages).arg(file);
    return u"已把 %1 個練習匯出到 %2"_s.arg(r.tries).arg(file);
}

QString seconds(int ms)
{
    // Divides by 1000.0 and keeps one decimal: 2340 ms gives "2.3".
    return QString::number(ms / 1000.0, 'f', 1);
}

QString characters(const QList<char32_t> &list)
{
    QString out;
    // Each code point is converted on its own, so a character outside the BMP becomes its
    // surrogate pair; trimmed() drops the trailing space, and an empty list gives an empty string.
    for (const char32_t c : list)
        out += QString::fromUcs4(&c, 1) + u' ';
    return out.trimmed();
}

namespace {

QString spaced(const QString &keys)
{
    QString out;
    // One QChar per step, so "ABC" gives "A B C".
    for (const QChar k : keys)
        out += QString(k) + u' ';
    return out.trimmed();
}

} // namespace

QString focusName(const Focus &f)
{
    switch (f.kind) {
    case Focus::Kind::Whole: return u"全部字，由淺入深"_s;
    case Focus::Kind::Group: return u"%1鍵 %2 的轉換表"_s.arg(f.groupName, spaced(f.keys));
    case Focus::Kind::Chart: return u"%1 鍵的轉換表"_s.arg(f.keys);
    // Uses f.keys.front(), so a Key focus relies on its keys being non-empty.
    case Focus::Kind::Key: return u"速成碼有 %1（%2）的字"_s.arg(f.keys).arg(assets::quickRadical(f.keys.front()));
    }
    return {};
}

QString reading(const Card &card)
{
    static const QString grades = u"一二三四五六"_s;
    QString out = card.cantonese;
    // Grades 1 to 6 index the six numerals; any other grade leaves the reading alone.
    if (card.grade >= 1 && card.grade <= 6)
        out += u"　小"_s + grades[card.grade - 1];
    return out;
}

QString previousTry(const Card &card, const Try &t, const QList<char32_t> &unlocked)
{
    QString out =
        u"上一個：%1 %2 %3　回想 %4 秒"_s.arg(card.text(), card.code, t.right ? u"✓"_s : u"✗"_s, seconds(t.recall()));
    if (!unlocked.isEmpty())
        out += u"　新字：%1"_s.arg(characters(unlocked));
    return out;
}

QString sessionStatus(const Learning *learning, const Summary &session)
{
    QStringList parts;
    // A null learning leaves out what is learnt and due; due is shown only when positive, and
    // accuracy only after at least one try, so no figure comes from zero tries.
    if (learning) {
        parts << u"已學 %1 字"_s.arg(learning->learnt);
        if (learning->due > 0)
            parts << u"待溫 %1"_s.arg(learning->due);
    }
    parts << u"本節 %1 次"_s.arg(session.tries);
    // accuracy() is a fraction; 0.956 rounds to 96.
    if (session.tries > 0)
        parts << u"準確 %1%"_s.arg(qRound(session.accuracy() * 100));
    return parts.join(u"　"_s);
}

QStringList exerciseNames()
{
    return {u"打速成碼"_s, u"打文章"_s, u"模擬打字測驗"_s};
}

QString noInputMethod()
{
    return u"字母直接到了這裏，沒有經過輸入法：請開啟速成輸入法、轉到中文再打（見 README「Without an input method」）。"_s;
}

QString passageSlip(char32_t due, char32_t typed, const QString &code)
{
    const QString d = QString::fromUcs4(&due, 1);
    // A typed value of 0 marks the character as left out, which gets its own wording; the code
    // part is added only when the due character has a code.
    QString out = typed ? u"「%1」打成了「%2」"_s.arg(d, QString::fromUcs4(&typed, 1)) : u"漏了「%1」"_s.arg(d);
    if (!code.isEmpty())
        out += u"：%1 的速成碼是 %2 %3"_s.arg(d, spaced(code),
                                                assets::quickRadicals(code));
    return out + u'。';
}

namespace {

QString minutesAndSeconds(qint64 ms)
{
    // Rounds up to whole seconds: 61001 ms gives 62 s, shown "1:02"; the seconds are padded to two
    // digits with '0', and 0 ms gives "0:00".
    const qint64 s = (ms + 999) / 1000;
    return u"%1:%2"_s.arg(s / 60).arg(s % 60, 2, 10, QChar(u'0'));
}

QString perMinute(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QString passageStatus(const TypingFigures &f, const PassageTyping &typing)
{
    QStringList parts;
    parts << u"淨速 %1 字/分"_s.arg(perMinute(f.net)) << u"準確 %1%"_s.arg(qRound(f.accuracy * 100));
    // The timed test shows the time left; practice shows the cursor against the passage's length
    // instead.
    if (typing.isTest())
        parts << u"剩 %1"_s.arg(minutesAndSeconds(typing.remaining()));
    else
        parts << u"第 %1／%2 字"_s.arg(typing.cursor()).arg(typing.shown().size());
    return parts.join(u"　"_s);
}

QString passageSetName(PassageSet set)
{
    switch (set) {
    case PassageSet::All: return u"文章，由熟字起"_s;
    case PassageSet::Notices: return u"通告"_s;
    case PassageSet::Letters: return u"書信"_s;
    case PassageSet::Reports: return u"報道"_s;
    case PassageSet::School: return u"課文"_s;
    case PassageSet::Sentences: return u"例句及口訣"_s;
    }
    return {};
}

QString passageTitle(const Passage &p, bool test)
{
    // Grade 7 and above read as secondary level; lower grades index the six numerals, so they rely
    // on the grade being 1 to 6.
    const QString grade = p.grade >= 7 ? u"中學程度"_s : u"小%1程度"_s.arg(QStringView(u"一二三四五六").mid(p.grade - 1, 1));
    QString title = u"%1　%2　%3 字"_s.arg(p.title, grade).arg(p.length);
    if (test)
        title = u"五分鐘測驗："_s + title;
    return title;
}

QString noPassage()
{
    return u"沒有可打的文章。"_s;
}

QString passageHelp(bool result)
{
    // true once a passage's result is on show, when Enter moves to the next passage instead of
    // finishing.
    return result ? u"Enter：下一篇　　F3：轉練習　　Esc：結束練習"_s : u"Enter：打完　　F3：轉練習　　Esc：結束練習"_s;
}

QString passageDescription(const PassageTyping &typing, const QString &slip)
{
    const std::u32string &shown = typing.shown();
    const int at = typing.cursor();
    // Up to ten characters from the cursor: with 25 shown and the cursor at 20, five are taken; at
    // the end it is empty and the next-characters sentence is left out.
    const QString next = at < int(shown.size()) ? QString::fromUcs4(shown.data() + at, std::min<qsizetype>(10, qsizetype(shown.size()) - at)) : QString();
    QString out = u"打到第 %1 字，共 %2 字。"_s.arg(at).arg(shown.size());
    if (!slip.isEmpty())
        out += slip;
    if (!next.isEmpty())
        out += u"接着是：%1。"_s.arg(next);
    // The whole passage always ends the description, whatever the cursor or slip.
    return out + u"全文："_s + QString::fromUcs4(shown.data(), qsizetype(shown.size()));
}

QString testAim(int perMinute)
{
    return u"目標每分鐘 %1 字"_s.arg(perMinute);
}

QString testDeduction(int characters)
{
    static const char16_t *const numbers[] = {u"零", u"一", u"兩", u"三"};
    // The count is clamped to 0 to 3 before indexing, so 5 uses the word for three; 0 never
    // reaches the table, since it has its own sentence.
    return characters == 0 ? u"錯字不扣分"_s : u"每個錯漏扣%1字"_s.arg(QString::fromUtf16(numbers[std::clamp(characters, 0, 3)]));
}

SummaryWords passageResult(const PassageTyping &typing, int aim)
{
    const TypingFigures f = typing.figures();
    const Comparison &c = typing.comparison();
    SummaryWords w;
    QStringList slips;
    if (c.wrong > 0)
        slips << u"錯 %1"_s.arg(c.wrong);
    if (c.missed > 0)
        slips << u"漏 %1"_s.arg(c.missed);
    if (c.extra > 0)
        slips << u"多 %1"_s.arg(c.extra);
    const QString slipText = slips.isEmpty() ? u"沒有錯漏"_s : slips.join(u'、');
    if (typing.isTest()) {
        const TestResult r = typing.testResult();
        // aim times the test's seconds over sixty, in integer arithmetic, turns the per-minute aim
        // into the characters needed over the whole test; the same figure closes the next line.
        w.title = r.passes(aim * kTestSeconds / 60) ? u"測驗合格：每分鐘 %1 字"_s.arg(perMinute(r.perMinute))
                                                    : u"未達標：每分鐘 %1 字"_s.arg(perMinute(r.perMinute));
        w.lines << u"五分鐘打到第 %1 字，%2，%3，淨計 %4 字；目標每分鐘 %5 字要 %6 字。"_s.arg(r.reached)
                       .arg(slipText, testDeduction(r.deduction))
                       .arg(r.net)
                       .arg(aim)
                       .arg(aim * kTestSeconds / 60);
    } else if (c.reached == int(typing.shown().size())) {
        w.title = u"打完了：每分鐘 %1 字"_s.arg(perMinute(f.net));
    } else {
        w.title = u"未打完：每分鐘 %1 字"_s.arg(perMinute(f.net));
        w.lines << u"打到第 %1 字，全篇 %2 字。"_s.arg(c.reached).arg(typing.shown().size());
    }
    w.lines << u"淨速 %1 字/分，總速 %2 字/分，準確 %3%（%4）。"_s.arg(perMinute(f.net), perMinute(f.gross))
                   .arg(qRound(f.accuracy * 100))
                   .arg(slipText);
    // The floor of 1 keeps the percentage division defined when all three times are zero, in which
    // case each shows 0%.
    const qint64 all = std::max<qint64>(1, f.pausing + f.composing + f.choosing);
    w.lines << u"時間：停頓 %1%，打碼 %2%，選字 %3%。"_s.arg(qRound(100.0 * f.pausing / all))
                   .arg(qRound(100.0 * f.composing / all))
                   .arg(qRound(100.0 * f.choosing / all));
    QStringList slowest;
    // All slowest entries are formatted, but only the first three are shown.
    for (const auto &[ch, ms] : f.slowest)
        slowest << QString::fromUcs4(&ch, 1) + u' ' + seconds(ms) + u" 秒"_s;
    if (!slowest.isEmpty())
        w.lines << u"最慢：%1。"_s.arg(slowest.mid(0, 3).join(u'、'));
    // Those the codes' deck has come back in the codes; punctuation does not.
    QStringList missed, toTrain;
    for (const auto &[ch, count] : f.mostMissed) {
        missed << QString::fromUcs4(&ch, 1);
        // A missed character goes to toTrain only when the built-in deck has it.
        if (Deck::builtIn().find(ch))
            toTrain << missed.back();
    }
    // Three cases: every missed character trainable gives one sentence, some trainable names both
    // lists, and none trainable gives the plain list.
    if (!missed.isEmpty() && toTrain == missed)
        w.lines << u"最常錯：%1，會放進速成碼練習。"_s.arg(missed.join(u' '));
    else if (!toTrain.isEmpty())
        w.lines << u"最常錯：%1；%2 會放進速成碼練習。"_s.arg(missed.join(u' '), toTrain.join(u' '));
    else if (!missed.isEmpty())
        w.lines << u"最常錯：%1。"_s.arg(missed.join(u' '));
    w.next = u"按 Enter 打下一篇；F3 轉練習。"_s;
    return w;
}

QString pageStatus(int page, int pages)
{
    // page is zero-based and shown one-based: page 0 of 4 reads "1／4".
    return u"第 %1／%2 頁　← → 翻頁"_s.arg(page + 1).arg(pages);
}

SummaryWords summary(const Summary &sum, int targetRecall, const Session::Advice &advice, const QString &chooserText)
{
    SummaryWords w;
    w.title = u"本節小結"_s;
    // codesPerMinute is a double, formatted with one decimal through arg(double, 0, 'f', 1).
    w.lines << u"%1 次，準確 %2%，每分鐘 %3 個碼，回想中位 %4 秒。"_s.arg(sum.tries)
                   .arg(qRound(sum.accuracy() * 100))
                   .arg(sum.codesPerMinute, 0, 'f', 1)
                   .arg(seconds(sum.medianRecall));
    if (!sum.missed.isEmpty())
        w.lines << u"最常錯：%1。"_s.arg(characters(sum.missed));
    // Slow characters and slow keys are cut to their first three, while missed characters and
    // missed keys are listed in full.
    if (!sum.slow.isEmpty())
        w.lines << u"最慢：%1。"_s.arg(characters(sum.slow.mid(0, 3)));
    QStringList keys;
    if (!sum.missedKeys.isEmpty())
        keys << u"常錯的鍵：%1"_s.arg(spaced(sum.missedKeys));
    if (!sum.slowKeys.isEmpty())
        keys << u"猶豫的鍵：%1"_s.arg(spaced(sum.slowKeys.left(3)));
    if (!keys.isEmpty())
        w.lines << keys.join(u"　　"_s);
    // Without new characters, the line states the unlock rule with targetRecall, in milliseconds,
    // formatted as seconds.
    if (!sum.unlocked.isEmpty())
        w.lines << u"新學了 %1 個字：%2"_s.arg(sum.unlocked.size()).arg(characters(sum.unlocked));
    else
        w.lines << u"未有新字：最近的字要準確九成五、回想中位在 %1 秒內。"_s.arg(seconds(targetRecall));
    // DrillKey points to the focus chooser by the text it shows now and names the key's focus
    // through focusName(); an unlisted kind leaves next empty.
    switch (advice.kind) {
    case Session::Advice::Kind::DrillKey:
        w.next = u"下一步：在左下現在寫着「%1」的選單揀「%2」，專練這個鍵。"_s.arg(chooserText,
                                                                                     focusName(Focus::key(advice.key)));
        break;
    case Session::Advice::Kind::Faster: w.next = u"下一步：再練一節，把 %1 練快一點。"_s.arg(characters(advice.slow)); break;
    case Session::Advice::Kind::NewCharacters: w.next = u"下一步：再練一節，學新的字。"_s; break;
    }
    return w;
}

SummaryWords emptyFocus(const QString &chooserText)
{
    SummaryWords w;
    w.title = u"這個範圍沒有字"_s;
    w.next = u"在左下現在寫着「%1」的選單揀另一個範圍。"_s.arg(chooserText);
    return w;
}

QString recovered(int tries)
{
    return u"上次未能存入的 %1 次練習已補上。"_s.arg(tries);
}

QString exchanging(bool import)
{
    return import ? u"正在匯入練習紀錄……"_s : u"正在匯出練習紀錄……"_s;
}

QString exchanged(const ExchangeResult &r, bool import)
{
    // On failure the exchange message is returned, which is empty when the fault has no text.
    if (!r.ok)
        return exchangeMessage(r);
    if (import) {
        // tries minus added counts those already in the store: 10 in the file with 7 added leaves
        // 3 already there.
        QString out = u"已匯入 %1 次練習（另有 %2 次本已在紀錄中）。"_s.arg(r.added).arg(r.tries - r.added);
        if (r.passages > 0)
            out += u"已匯入 %1 篇文章（另有 %2 篇本已在紀錄中）。"_s.arg(r.passagesAdded)
                       .arg(r.passages - r.passagesAdded);
        return out;
    }
    if (r.passages > 0)
        return u"已匯出 %1 次練習和 %2 篇文章到 %3。"_s.arg(r.tries)
            .arg(r.passages)
            .arg(QDir::toNativeSeparators(r.file));
    return u"已匯出 %1 次練習到 %2。"_s.arg(r.tries).arg(QDir::toNativeSeparators(r.file));
}

} // namespace tutor::words
