// The learner's store: what goes in comes out, a file that is not ours is set aside
// untouched, an older store is brought up to date, and neither a kill nor a second
// writer loses a committed try.

#include "connection.h"
#include "exchange.h"
#include "schema.h"
#include "store.h"
#include "storethread.h"
#include "tryfixtures.h"
#include "words.h"

#include <QtSql>
#include <QtTest>

#include <map>
#include <memory>
#include <numeric>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tutor;
using namespace tutor::training;

using namespace tutor::training::testing;

namespace {

// Ways to spoil the file before the store opens it.
enum class Spoil {
    // Noise with no SQLite header at all; setAside expects such a file to be set aside as damaged.
    RandomBytes,
    // A single line of plain text; setAside expects the kind damaged.
    Text,
    // A file that starts like SQLite but holds only noise after the header; setAside expects the
    // kind damaged.
    HeaderThenNoise,
    // A real store of ours with its tail cut off; setAside expects the kind damaged.
    Truncated,
    // A real store of ours with one 4096-byte run in the middle overwritten; setAside expects the
    // kind damaged.
    OverwrittenPage,
    // A valid SQLite file carrying the application_id and user_version that spoilFile sets, but
    // none of the store's tables; setAside expects the kind damaged, not foreign.
    OurIdNoTables,
    // A real store of ours with the unlocked table removed afterwards; setAside expects the kind
    // damaged.
    OurIdTableDropped,
    // A database with no application_id set and its own table; setAside expects the kind foreign.
    OtherProgram,
    // A database with a different application_id; setAside expects the kind foreign.
    OtherProgramsId,
    // Another program's WAL-mode database copied with its data still in the -wal file; setAside
    // expects the kind foreign, and the -wal moved with it.
    OtherProgramWithLog,
    // Copied in the middle of another program's open transaction; setAside expects the kind
    // damaged, unlike the three cases above.
    OtherProgramMidWrite,
    // A store of ours whose user_version is above Store::schemaVersion(); only
    // newerVersionIsShownNotSetAside uses it, and there the file must stay in place.
    NewerVersion,
    // A file of zero bytes; setAside expects a new store made in that same file with nothing set
    // aside.
    Empty,
};

// The i-th of a run of everyday tries.
Try numbered(int i)
{
    // Tries step 1500 apart in shownAt and take characters from U+4E00 upwards. Each has three
    // keys and three gaps, with only the first gap depending on i. Every fourth (i % 4 == 0) is
    // wrong with Slip::Neighbour and the rest are right with Slip::None; odd i carry focus
    // "key:O". For example, numbered(3) is right with gaps {903, 140, 120} and focus "key:O",
    // which is the row migratesFromVersion2 writes by hand.
    return {.shownAt = 1'765'000'000'000 + i * 1500,
            .character = char32_t(0x4E00 + i),
            .keys = u"OMA"_s,
            .gaps = {900 + i, 140, 120},
            .right = i % 4 != 0,
            .slip = i % 4 != 0 ? Slip::None : Slip::Neighbour,
            .focus = i % 2 ? u"key:O"_s : QString()};
}

// A passage of three characters typed, the second with no pre-edit (so no keys and
// only a pause).
TypedPassage typedPassage(qint64 startedAt, const QString &name = u"N01"_s)
{
    // The test name, time limit and deduction keep their defaults, so this is a practice passage;
    // refusedPassages builds each of its rows by changing one field of this value.
    TypedPassage p;
    p.startedAt = startedAt;
    p.passage = name;
    p.shown = u"天地玄黃，宇宙洪荒"_s;
    // The comma has empty keys and zero composing and choosing times, so it is the typed character
    // the header comment calls a pause alone.
    p.typed = {{.character = U'天', .pause = 900, .composing = 300, .choosing = 250, .keys = u"MK"_s},
               {.character = U'，', .pause = 400, .composing = 0, .choosing = 0, .keys = QString()},
               {.character = U'玄', .pause = 350, .composing = 120, .choosing = 200, .keys = u"YI"_s}};
    p.removed = 1;
    p.elapsed = 4100;
    return p;
}

// The tables and their columns of the store at path, as the store checks them.
QStringList schemaOfFile(const QString &path)
{
    // On a failed open this returns a one-element list holding the driver's error text instead of
    // a schema, so a QCOMPARE against an expected schema fails and prints the reason.
    StoreConnection look(path, QString());
    return look.db().open() ? sqlstore::schemaOf(look.db()) : QStringList{look.db().lastError().text()};
}

// Runs statements on the file through a connection of the test's own, as another
// program would.
bool runSql(const QString &path, const QStringList &statements, const QVariantList &values = {})
{
    // The counter gives every call its own connection name. A second addDatabase under a name
    // still registered would replace that connection, and Qt warns when it does.
    static int made = 0;
    const QString name = u"test-"_s + QString::number(++made);
    bool ok = true;
    {
        // The connection lives in an inner scope so that both db and its queries are destroyed
        // before removeDatabase; removing a connection still in use draws a warning from Qt.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString &s : statements) {
            QSqlQuery q(db);
            // Once ok is false, the && skips prepare and exec for all later statements, so the
            // first failure stops the work while the loop runs to its end.
            ok = ok && q.prepare(s);
            // Every value is bound to every statement in order, so a call with values is meant to
            // pass a single statement whose placeholders match them, as the INSERT callers do.
            for (const QVariant &v : values)
                q.addBindValue(v);
            // The failing statement and its error text go to the test log, so a broken setup step
            // shows why it failed rather than only a failed QVERIFY.
            if (ok && !q.exec()) {
                qWarning() << s << q.lastError().text();
                ok = false;
            }
        }
        db.close();
    }
    // The connection name is freed after the scope has closed, so the next call can reuse the
    // counter's next name without any clash.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Returns SQLite's own integrity verdict, the text "ok" for a sound file, or otherwise the first
// problem row or the error text. The fixed name "check" can be reused because it is removed before
// returning.
QString quickCheck(const QString &path)
{
    const QString name = u"check"_s;
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // Only the first row of quick_check is read; for a sound file that row is "ok", which
            // killedAtAnyMoment compares against.
            result = q.exec(u"PRAGMA quick_check"_s) && q.next() ? q.value(0).toString() : q.lastError().text();
        } else {
            result = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// A store of ours with enough tries to fill many pages, closed.
bool writeStore(const QString &path, int tries)
{
    // The Store is a local, so the store is closed when the function returns; callers then spoil
    // or read the file with no open connection of ours.
    Store store;
    if (!store.open(path).ok)
        return false;
    // With i % 5000 the characters stay within U+4E00 to U+4E00+4999 however many tries are asked
    // for; the first failed append ends the write with false.
    for (int i = 0; i < tries; ++i)
        if (!store.append(numbered(i % 5000)))
            return false;
    return true;
}

// Another program's file copied while that program has it open and has written
// part of it only to the companion file (its -wal or -journal).
bool copyWhileOpen(const QString &scratch, const QString &path, const QStringList &statements, const QString &companion)
{
    // The other program's connection stays open through the copies, so the companion file holds
    // what has not yet reached the main file at the moment of copying.
    bool ok = true;
    {
        // The fixed connection name "other" is safe to reuse because it is removed before
        // returning, and setAside passes a new scratch path each round so the statements start on
        // an empty file.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
        db.setDatabaseName(scratch);
        ok = db.open();
        QSqlQuery q(db);
        // One query object runs every statement with exec and no prepare; after the first failure
        // the && stops running the rest.
        for (const QString &s : statements)
            ok = ok && q.exec(s);
        // The main file and whichever of -wal, -shm and -journal exist are copied under the same
        // suffixes beside path, as a copy taken while the other program runs would leave them.
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s})
            if (QFileInfo::exists(scratch + suffix))
                ok = ok && QFile::copy(scratch + suffix, path + suffix);
        // A companion that is missing or empty means the copy did not catch the other program
        // mid-state, and the setup then fails instead of quietly testing an ordinary file.
        ok = ok && QFileInfo(path + companion).size() > 0;
    }
    // By this point db has left its scope and closed the scratch file; the copies at path are left
    // as they were when copied.
    QSqlDatabase::removeDatabase(u"other"_s);
    return ok;
}

// Seeded, so the same size and seed give the same bytes on every run and a failing case can be
// reproduced.
QByteArray noise(int size, quint32 seed)
{
    // Each byte is drawn from 0 to 255 inclusive, since bounded(256) excludes its upper limit.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// Writes the chosen spoiled file at path and returns whether that worked. Only the two
// copyWhileOpen cases use scratch, as the other program's own database.
bool spoilFile(Spoil how, const QString &path, const QString &scratch)
{
    switch (how) {
    case Spoil::RandomBytes: return write(path, noise(64 * 1024, 7));
    case Spoil::Text: return write(path, "progress\n");
    // The length 16 keeps the terminating NUL, so the file begins with SQLite's full 16-byte
    // header string before the noise.
    case Spoil::HeaderThenNoise: return write(path, QByteArray("SQLite format 3", 16) + noise(8192, 11));
    // A 3000-try store spans many pages, so cutting it to half its size leaves a valid header over
    // a file with its later pages gone.
    case Spoil::Truncated: return writeStore(path, 3000) && QFile::resize(path, QFileInfo(path).size() / 2);
    case Spoil::OverwrittenPage: {
        if (!writeStore(path, 3000))
            return false;
        QFile f(path);
        // Integer division rounds down to a multiple of 4096 near the middle; a file of 1,000,000
        // bytes gives 1,000,000 / 2 = 500,000, then / 4096 = 122, then * 4096 = 499,712.
        const qint64 middle = f.size() / 2 / 4096 * 4096;
        // Succeeds only if all 4096 bytes are written, so a short write fails the setup rather
        // than leaving the file only partly spoiled.
        return f.open(QIODevice::ReadWrite) && f.seek(middle) && f.write(QByteArray(4096, '\xA5')) == 4096;
    }
    case Spoil::OurIdNoTables:
        // Sets the same application_id that migratesFromVersion2 writes for a store of ours, with
        // a version but no tables at all.
        return runSql(path, {u"PRAGMA application_id = 1112692299"_s, u"PRAGMA user_version = 1"_s});
    // Starts from a real three-try store and removes one of its tables from outside, so the id and
    // version still say ours.
    case Spoil::OurIdTableDropped: return writeStore(path, 3) && runSql(path, {u"DROP TABLE unlocked"_s});
    case Spoil::OtherProgram:
        // No application_id is set here; the file is told apart only by its tables.
        return runSql(path, {u"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"_s,
                             u"INSERT INTO notes (body) VALUES ('buy rice')"_s});
    // A nonzero application_id other than the one used for our stores, plus a one-column table.
    case Spoil::OtherProgramsId: return runSql(path, {u"PRAGMA application_id = 305419896"_s, u"CREATE TABLE t (a)"_s});
    case Spoil::OtherProgramWithLog:
        // The data sits in the -wal file, not yet in the main file, at the moment the copy is
        // taken.
        return copyWhileOpen(scratch, path,
                             {u"PRAGMA journal_mode = WAL"_s,
                              u"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"_s,
                              u"INSERT INTO notes (body) VALUES ('buy rice')"_s},
                             u"-wal"_s);
    case Spoil::OtherProgramMidWrite:
        // Pages of an unfinished transaction already in the file: only a writer could
        // roll them back from the journal, and that would change the file.
        return copyWhileOpen(scratch, path,
                             {u"PRAGMA cache_size = 1"_s, u"CREATE TABLE notes (body BLOB)"_s, u"BEGIN"_s,
                              u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              u"INSERT INTO notes (body) SELECT randomblob(200) FROM n"_s},
                             u"-journal"_s);
    // Gives the file a user_version of 99, well above the schemaVersion() of 3 that
    // migratesFromVersion2 checks.
    case Spoil::NewerVersion: return writeStore(path, 3) && runSql(path, {u"PRAGMA user_version = 99"_s});
    // Writes an empty byte array, leaving a file of zero length.
    case Spoil::Empty: return write(path, {});
    }
    // Reached only for a value outside the enumerators; returning false makes the caller's QVERIFY
    // fail.
    return false;
}

// The last whole line a writer printed: how many tries it had committed.
qint64 lastCount(const QByteArray &out)
{
    // Cutting at the last newline drops a partial line the writer was still printing. For example,
    // "1\n2\n3" is cut to "1\n2" and gives 2, while "5\n" gives 5.
    const QList<QByteArray> lines = out.left(out.lastIndexOf('\n')).split('\n');
    // A last line that is not a number gives 0 from toLongLong.
    return lines.isEmpty() ? 0 : lines.last().toLongLong();
}

} // namespace

// The enum and both fixture types must be metatypes to serve as QTest data columns and to go
// through QFETCH and QVariant.
Q_DECLARE_METATYPE(Spoil)
Q_DECLARE_METATYPE(TypedPassage)
Q_DECLARE_METATYPE(PassageProblem)

class TestStore : public QObject
{
    Q_OBJECT

private slots:
    // The path names three folders that do not exist yet, and the first open must still succeed,
    // reporting a fresh store with nothing set aside and no condition to show.
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"not/yet/there/progress.sqlite"_s);
        // These cover the edges: a character beyond U+FFFF, gaps of zero and of 2147483647, every
        // slip kind shown, and a shownAt of -1 written last but earliest in time.
        const std::vector<Try> written{
            {.shownAt = 1'765'000'000'000,
             .character = U'日',
             .keys = u"A"_s,
             .gaps = {812},
             .right = true,
             .slip = Slip::None,
             .focus = QString()},
            {.shownAt = 1'765'000'004'200,
             .character = U'\U00020000',
             .keys = u"MBMN"_s,
             .gaps = {2100, 301, 180, 95},
             .right = false,
             .slip = Slip::Swapped,
             .focus = u"chart:K"_s},
            {.shownAt = 1'765'000'009'000,
             .character = U'明',
             .keys = u"ABAB"_s,
             .gaps = {0, 0, 2147483647, 1},
             .right = false,
             .slip = Slip::WholeCangjie,
             .focus = u"group:粉紅色"_s},
            {.shownAt = -1, .character = U'好', .keys = u"Z"_s, .gaps = {0}, .right = true, .focus = u"key:Z"_s},
        };
        Store store;
        const OpenResult first = store.open(path);
        QVERIFY(first.ok);
        QVERIFY(first.fresh);
        QVERIFY(first.setAsideAs.isEmpty());
        QVERIFY(words::storeCondition(first).isEmpty());
        // The second argument lists the characters this try unlocks; they are stored in the same
        // write as the try.
        QVERIFY(store.append(written[0], {U'日', U'明'}));
        // 明 was unlocked already: it keeps its first time.
        QVERIFY(store.append(written[1], {U'\U00020000', U'明'}));
        QVERIFY(store.append(written[2]));
        QVERIFY(store.append(written[3]));
        // Each unlocked character keeps the shownAt of the first try that unlocked it, in
        // lower-case hexadecimal. 明 therefore shows written[0]'s time although written[1] unlocked
        // it again.
        const QStringList unlocked{u"U+65e5 at 1765000000000"_s, u"U+660e at 1765000000000"_s,
                                   u"U+20000 at 1765000004200"_s};

        // tries() returns tries in the order they were written, so written[3], with its shownAt of
        // -1, still comes last.
        QCOMPARE(describe(store.tries()), describe(written));
        QCOMPARE(store.tryCount(), qint64(4));
        // The last tries made, in the order they were made, whatever the order they
        // were written in.
        QCOMPARE(describe(store.lastTries(2)), describe({written[1], written[2]}));
        // Ordered by shownAt, written[3] at -1 comes first, and asking for more than the four
        // stored returns all four.
        QCOMPARE(describe(store.lastTries(10)), describe({written[3], written[0], written[1], written[2]}));
        qint64 lastId = 0;
        // Paging goes by id: tries(after, limit, &lastId) returns up to limit tries after that id
        // and sets lastId to the last one returned. Three from 0 leave exactly one for the next
        // call.
        QCOMPARE(describe(store.tries(0, 3, &lastId)), describe({written[0], written[1], written[2]}));
        QCOMPARE(describe(store.tries(lastId, 3, &lastId)), describe({written[3]}));
        // After the last id nothing is left, which is the empty page the loop in
        // unreadableRowsAreSkipped stops on.
        QVERIFY(store.tries(lastId).empty());
        QCOMPARE(describeUnlocked(store.unlocked()), unlocked);

        // A second store on the same file in the same process, while the first is open.
        Store again;
        // The second open must find the file already made (not fresh) and read every try and
        // unlock that the first store wrote.
        const OpenResult second = again.open(path);
        QVERIFY(second.ok);
        QVERIFY(!second.fresh);
        QVERIFY(second.setAsideAs.isEmpty());
        QVERIFY(words::storeCondition(second).isEmpty());
        QCOMPARE(describe(again.tries()), describe(written));
        QCOMPARE(describeUnlocked(again.unlocked()), unlocked);
        QVERIFY(again.append(numbered(1)));
        // A try appended through the second store is expected to show up in the first store's next
        // tries(), so neither store answers from an old copy of the rows.
        QCOMPARE(describe({store.tries().back()}), describe({numbered(1)}));
    }

    void passageRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        const qint64 t = 1'765'000'000'000;
        // The timed test: a character beyond U+FFFF, a phrase of two characters
        // committed at once (its times shared), a punctuation key with a pause alone.
        TypedPassage test;
        test.startedAt = t;
        test.passage = u"DM10"_s;
        // The shown text holds ASCII quotes and commas beside a character beyond U+FFFF, all of
        // which must come back unchanged.
        test.shown = u"\U00020000好的，\"一\",二"_s;
        test.typed = {
            {.character = U'\U00020000', .pause = 1200, .composing = 2147483647, .choosing = 0, .keys = u"MM"_s},
            {.character = U'好', .pause = 150, .composing = 200, .choosing = 300, .keys = u"VND"_s},
            {.character = U'的', .pause = 150, .composing = 200, .choosing = 300, .keys = u"HAPI"_s},
            {.character = U'，', .pause = 0, .composing = 0, .choosing = 0, .keys = QString()}};
        test.removed = 2;
        test.elapsed = 300'000;
        // A time limit with a deduction marks this as a timed test; refusedPassages shows that a
        // deduction without a time limit is refused.
        test.testSeconds = 300;
        test.deduction = 1;
        // One character with no keys: the store's keys hold one empty word.
        TypedPassage single;
        single.startedAt = t;
        single.passage = u"N-2"_s;
        single.shown = u"，"_s;
        single.typed = {{.character = U'，', .pause = 600, .composing = 0, .choosing = 0, .keys = QString()}};
        single.elapsed = 600;
        // Typed last, written first.
        const TypedPassage later = typedPassage(t + 600'000);
        // typedText joins the typed characters in order: four of them, the first taking two UTF-16
        // units, and none of the untyped tail of shown.
        QCOMPARE(test.typedText(), u"\U00020000好的，"_s);

        Store store;
        QVERIFY(store.open(path).ok);
        // later is appended first, then test and single, which both start at t, so the read order
        // below depends on time first and write order second.
        for (const TypedPassage &p : {later, test, single})
            QVERIFY(store.appendPassage(p));
        // In the order they were typed; the two begun at one moment in the order written.
        const std::vector<TypedPassage> inOrder{test, single, later};
        QCOMPARE(describePassages(store.passages()), describePassages(inOrder));
        // Beside the described text, the whole values are compared with ==, so a field that
        // describePassages leaves out still has to match.
        QVERIFY(store.passages() == inOrder);
        // Passages are kept apart from tries and add nothing to tryCount.
        QCOMPARE(store.tryCount(), qint64(0));
        Store again;
        QVERIFY(again.open(path).ok);
        // A second store opened on the file must read the same passages in the same order.
        QVERIFY(again.passages() == inOrder);
    }

    void refusedPassages_data()
    {
        QTest::addColumn<TypedPassage>("passage");
        QTest::addColumn<PassageProblem>("problem");
        using P = PassageProblem;
        // Each row starts from the accepted typedPassage and changes one field, so the expected
        // problem is caused by that change alone.
        const auto row = [](const char *name, P problem, const std::function<void(TypedPassage &)> &change) {
            TypedPassage p = typedPassage(1'765'000'000'000);
            change(p);
            QTest::newRow(name) << p << problem;
        };
        // At the edges, still taken.
        row("the first moment of the year 0000", P::None, [](TypedPassage &p) { p.startedAt = -62'167'219'200'000; });
        // Sixteen characters is accepted, while the seventeen-character name at 365 is refused.
        row("a name of 16", P::None, [](TypedPassage &p) { p.passage = u"Ab-0123456789-xZ"_s; });
        row("shown beyond U+FFFF", P::None, [](TypedPassage &p) { p.shown = u"\U00020000"_s; });
        row("the timed test's largest deduction", P::None,
            [](TypedPassage &p) { p.testSeconds = 300, p.deduction = 9; });
        row("a timed test with no deduction", P::None, [](TypedPassage &p) { p.testSeconds = 300; });

        // The first startedAt past the upper limit, expected to be refused as out of range.
        row("the year 10000", P::TimeOutOfRange, [](TypedPassage &p) { p.startedAt = 253'402'300'800'000; });
        row("before the year 0000", P::TimeOutOfRange, [](TypedPassage &p) { p.startedAt = -62'167'219'200'001; });
        row("no name", P::NameNotValid, [](TypedPassage &p) { p.passage.clear(); });
        row("a name of 17", P::NameNotValid, [](TypedPassage &p) { p.passage = u"Ab-0123456789-xZy"_s; });
        row("a name with a space", P::NameNotValid, [](TypedPassage &p) { p.passage = u"N 01"_s; });
        row("a name in Chinese", P::NameNotValid, [](TypedPassage &p) { p.passage = u"文章"_s; });
        row("a name with a comma", P::NameNotValid, [](TypedPassage &p) { p.passage = u"N,01"_s; });
        row("nothing shown", P::NothingShown, [](TypedPassage &p) { p.shown.clear(); });
        row("a line end shown", P::ShownNotText, [](TypedPassage &p) { p.shown = u"天地\n玄黃"_s; });
        row("a tab shown", P::ShownNotText, [](TypedPassage &p) { p.shown = u"天地\t玄黃"_s; });
        // U+0085 is a C1 control character; it is refused although it is neither a tab nor a line
        // end.
        row("a C1 control shown", P::ShownNotText, [](TypedPassage &p) { p.shown = u"天地\u0085"_s; });
        // A high surrogate with no low surrogate after it, so shown is not valid UTF-16.
        row("a lone high surrogate shown", P::ShownNotText, [](TypedPassage &p) { p.shown = QString(QChar(0xD840)); });
        row("a lone low surrogate shown", P::ShownNotText,
            [](TypedPassage &p) { p.shown = u"天"_s + QChar(0xDC00) + u"地"_s; });
        row("nothing typed", P::NothingTyped, [](TypedPassage &p) { p.typed.clear(); });
        // Replacing the middle typed character checks the rule for every position, not only the
        // first.
        row("character 0 typed", P::NotACharacter, [](TypedPassage &p) { p.typed[1].character = 0; });
        row("past Unicode typed", P::NotACharacter, [](TypedPassage &p) { p.typed[1].character = 0x110000; });
        row("a surrogate typed", P::NotACharacter, [](TypedPassage &p) { p.typed[1].character = 0xDC00; });
        row("a line end typed", P::NotACharacter, [](TypedPassage &p) { p.typed[2].character = U'\n'; });
        // DEL, 0x7F, is refused as a typed character like the other controls.
        row("DEL typed", P::NotACharacter, [](TypedPassage &p) { p.typed[0].character = 0x7F; });
        row("a pause below 0", P::TimeNegative, [](TypedPassage &p) { p.typed[2].pause = -1; });
        row("composing below 0", P::TimeNegative, [](TypedPassage &p) { p.typed[0].composing = -1; });
        row("choosing below 0", P::TimeNegative, [](TypedPassage &p) { p.typed[1].choosing = -1; });
        row("removed below 0", P::TimeNegative, [](TypedPassage &p) { p.removed = -1; });
        row("elapsed below 0", P::TimeNegative, [](TypedPassage &p) { p.elapsed = -1; });
        row("keys in lower case", P::KeyNotAToZ, [](TypedPassage &p) { p.typed[0].keys = u"mk"_s; });
        row("keys with a digit", P::KeyNotAToZ, [](TypedPassage &p) { p.typed[2].keys = u"Y1"_s; });
        row("keys with a space", P::KeyNotAToZ, [](TypedPassage &p) { p.typed[2].keys = u"Y I"_s; });
        row("a test below 0", P::TestNotValid, [](TypedPassage &p) { p.testSeconds = -1; });
        row("a deduction of 10", P::TestNotValid, [](TypedPassage &p) { p.testSeconds = 300, p.deduction = 10; });
        row("a deduction below 0", P::TestNotValid, [](TypedPassage &p) { p.testSeconds = 300, p.deduction = -1; });
        // A deduction with testSeconds left at its default, which this row expects to be refused.
        row("a deduction in a practice", P::TestNotValid, [](TypedPassage &p) { p.deduction = 1; });
    }

    // What the store takes is what its CSV can carry: a passage refused is neither
    // appended, nor merged with the good one beside it, nor written to CSV.
    void refusedPassages()
    {
        // problemOf is checked first, so a row whose expectation differs from the validator fails
        // here before any write is tried.
        QFETCH(TypedPassage, passage);
        QFETCH(PassageProblem, problem);
        const bool taken = problem == PassageProblem::None;
        QCOMPARE(problemOf(passage), problem);
        QTemporaryDir dir;
        Store store;
        QVERIFY(store.open(dir.filePath(u"progress.sqlite"_s)).ok);
        const TypedPassage good = typedPassage(1'765'000'100'000, u"N02"_s);

        // The store must refuse exactly what problemOf rejects, reporting WriteProblem::Other for
        // a refusal and None for a passage it takes.
        QCOMPARE(store.appendPassage(passage), taken);
        QCOMPARE(store.lastProblem(), taken ? WriteProblem::None : WriteProblem::Other);
        int added = -1;
        // The bad passage is second, after a good one, so a refused merge shows that the good
        // passage was not kept either: added stays 0.
        QCOMPARE(store.mergePassages({good, passage}, &added), taken);
        // The one appended is there already.
        QCOMPARE(added, taken ? 1 : 0);
        QCOMPARE(describePassages(store.passages()),
                 describePassages(taken ? std::vector<TypedPassage>{passage, good} : std::vector<TypedPassage>{}));

        QByteArray bytes;
        // The CSV writer gets the same pair of passages, with one try beside them.
        const ExchangeResult written = writeTries({numbered(0)}, &bytes, {good, passage});
        QCOMPARE(written.ok, taken);
        if (!taken) {
            // On refusal, none of the output is produced, not even the try and the good passage
            // before the bad one.
            QVERIFY(bytes.isEmpty());
            QCOMPARE(written.fault.kind, CsvFault::Kind::PassageNotWritable);
            // The fault's place is 2, the bad passage being the second of the two given.
            QCOMPARE(written.fault.place, 2);
            QCOMPARE(written.fault.passageProblem, problem);
        }
    }

    // A passage's write that fails takes the tries merged with it back: an import or
    // the side file goes in whole or not at all.
    void mergeIsWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        Store store;
        QVERIFY(store.open(path).ok);
        QVERIFY(store.append(numbered(0)));
        const std::vector<Try> tries{numbered(1), numbered(2)};
        const std::vector<TypedPassage> passages{typedPassage(numbered(1).shownAt)};
        int added = -1;
        int passagesAdded = -1;
        // Renaming the passages table through a separate connection makes the passage part of the
        // merge fail while the tries part could still succeed.
        QVERIFY(runSql(path, {u"ALTER TABLE passages RENAME TO passages_away"_s}));
        // mergeAll must fail as a whole: both counts are 0 and only the try appended beforehand
        // remains.
        QVERIFY(!store.mergeAll(tries, passages, &added, &passagesAdded));
        QCOMPARE(store.lastProblem(), WriteProblem::Other);
        QCOMPARE(added, 0);
        QCOMPARE(passagesAdded, 0);
        QCOMPARE(describe(store.tries()), describe({numbered(0)}));
        // A plain append of a passage also fails while its table is away.
        QVERIFY(!store.appendPassage(passages[0]));
        QVERIFY(runSql(path, {u"ALTER TABLE passages_away RENAME TO passages"_s}));
        // With the table back, it is empty, so the failed attempts left no passage behind.
        QVERIFY(store.passages().empty());

        // The same input now goes in whole: two tries and one passage, which also shows the failed
        // attempt left nothing to be counted as already there.
        QVERIFY(store.mergeAll(tries, passages, &added, &passagesAdded));
        QCOMPARE(added, 2);
        QCOMPARE(passagesAdded, 1);
        QCOMPARE(describe(store.tries()), describe({numbered(0), numbered(1), numbered(2)}));
        QVERIFY(store.passages() == passages);
    }

    // A store as the version before the passages made it is brought up to date in
    // place, with its tries, and then looks as a store made new does.
    void migratesFromVersion2()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        // These statements build by hand the version-2 layout the migration starts from, with the
        // application_id and user_version 2.
        QVERIFY(runSql(path, {u"PRAGMA application_id = 1112692299"_s,
                              u"CREATE TABLE tries (id INTEGER PRIMARY KEY, shown_at INTEGER NOT NULL, "
                              u"character INTEGER NOT NULL, keys TEXT NOT NULL, gaps TEXT NOT NULL, "
                              u"right INTEGER NOT NULL, slip INTEGER NOT NULL, focus TEXT NOT NULL)"_s,
                              u"CREATE TABLE unlocked (character INTEGER PRIMARY KEY, at INTEGER NOT NULL)"_s,
                              u"CREATE TABLE settings (key TEXT PRIMARY KEY, value)"_s,
                              u"CREATE INDEX tries_by_time ON tries (shown_at)"_s, u"PRAGMA user_version = 2"_s}));
        const Try t = numbered(3);
        // The seven values fill the seven placeholders in order. "903,140,120" is numbered(3)'s
        // gaps as text; right is 1, and slip 0 must read back as t's Slip::None.
        QVERIFY(runSql(path,
                       {u"INSERT INTO tries (shown_at, character, keys, gaps, right, slip, focus) "
                        u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s},
                       {t.shownAt, qint64(t.character), t.keys, u"903,140,120"_s, 1, 0, t.focus}));
        QVERIFY(runSql(path, {u"INSERT INTO settings (key, value) VALUES ('focus', 'key:O')"_s}));
        // The current schema version is 3, one above the file built here.
        QCOMPARE(Store::schemaVersion(), 3);
        // Checks the hand-made file against the store's own idea of the version-2 schema before
        // any migration, so a fault in this setup shows up here.
        QCOMPARE(schemaOfFile(path), sqlstore::expectedSchema(2));

        {
            Store store;
            const OpenResult r = store.open(path);
            // The store must open the old file in place, not set it aside or treat it as fresh,
            // and keep the file writable.
            QVERIFY2(r.ok && r.setAsideAs.isEmpty(), qPrintable(words::storeCondition(r)));
            QVERIFY(!r.fresh);
            QVERIFY(!r.readOnly);
            QCOMPARE(describe(store.tries()), describe({t}));
            QCOMPARE(store.setting(u"focus"_s).toString(), u"key:O"_s);
            // Writing a passage needs the passages table, which only the migration can have added.
            QVERIFY(store.appendPassage(typedPassage(t.shownAt)));
        }
        Store made;
        QVERIFY(made.open(dir.filePath(u"new.sqlite"_s)).fresh);
        // After migration the file's schema must match that of a store newly made in a second
        // file, and the version-3 expected schema.
        QCOMPARE(schemaOfFile(path), schemaOfFile(dir.filePath(u"new.sqlite"_s)));
        QCOMPARE(schemaOfFile(path), sqlstore::expectedSchema(3));
        // The filter keeps schema entries that mention passages, so this fails if the migrated
        // table is missing or has only some of its columns.
        QVERIFY(schemaOfFile(path).filter(u"passages"_s).size() > 13);
        Store again;
        const OpenResult r = again.open(path);
        QVERIFY(r.ok && r.setAsideAs.isEmpty());
        // A later open of the migrated file reads back the passage written during the first open.
        QVERIFY(again.passages() == std::vector<TypedPassage>{typedPassage(t.shownAt)});
    }

    void settingRoundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // An integer goes in as int and comes back as qint64.
        QTest::newRow("integer") << QVariant(42) << QVariant(qint64(42));
        QTest::newRow("beyond 32 bits") << QVariant(qint64(1) << 40) << QVariant(qint64(1) << 40);
        QTest::newRow("text") << QVariant(u"倉頡 key:K"_s) << QVariant(u"倉頡 key:K"_s);
        QTest::newRow("real") << QVariant(0.75) << QVariant(0.75);
        // A bool goes in and comes back as the integer 1, so a reader should not expect a bool
        // type back.
        QTest::newRow("true, kept as 1") << QVariant(true) << QVariant(qint64(1));
        QTest::newRow("bytes") << QVariant(QByteArray("\0\1\xff", 3)) << QVariant(QByteArray("\0\1\xff", 3));
        // Setting an invalid QVariant removes the key, so the read falls back to the default
        // given.
        QTest::newRow("invalid removes it") << QVariant() << QVariant(u"fallback"_s);
    }

    void settingRoundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        {
            Store store;
            QVERIFY(store.open(path).ok);
            // A setting written twice keeps only its latest value.
            QVERIFY(store.setSetting(u"order"_s, u"earlier value"_s));
            QVERIFY(store.setSetting(u"order"_s, value));
            QVERIFY(store.setSetting(u"other"_s, 3));
        }
        // Reading through a second store after the first was closed shows the values were written
        // to the file.
        Store store;
        QVERIFY(store.open(path).ok);
        QCOMPARE(store.setting(u"order"_s, u"fallback"_s), expected);
        QCOMPARE(store.setting(u"other"_s).toInt(), 3);
        const QVariantMap all = store.settings();
        // With the key removed, settings() holds only "other"; otherwise it holds both keys, each
        // once.
        QCOMPARE(all.size(), qsizetype(value.isValid() ? 2 : 1));
        QCOMPARE(all.value(u"order"_s, u"fallback"_s), expected);
    }

    void setAside_data()
    {
        QTest::addColumn<Spoil>("spoil");
        // kind is the word expected in the set-aside file's name; an empty kind means nothing is
        // set aside.
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << Spoil::RandomBytes << u"damaged"_s;
        QTest::newRow("a line of text") << Spoil::Text << u"damaged"_s;
        QTest::newRow("SQLite's header, then noise") << Spoil::HeaderThenNoise << u"damaged"_s;
        QTest::newRow("a store cut in half") << Spoil::Truncated << u"damaged"_s;
        QTest::newRow("a store with a page overwritten") << Spoil::OverwrittenPage << u"damaged"_s;
        QTest::newRow("our id, no tables") << Spoil::OurIdNoTables << u"damaged"_s;
        QTest::newRow("our id, a table dropped") << Spoil::OurIdTableDropped << u"damaged"_s;
        QTest::newRow("another program's, no id") << Spoil::OtherProgram << u"foreign"_s;
        QTest::newRow("another program's id") << Spoil::OtherProgramsId << u"foreign"_s;
        QTest::newRow("another program's, with its -wal") << Spoil::OtherProgramWithLog << u"foreign"_s;
        QTest::newRow("another program's, left mid-write") << Spoil::OtherProgramMidWrite << u"damaged"_s;
        // No bytes, no data: the store is made in the file, nothing set aside.
        QTest::newRow("empty file") << Spoil::Empty << QString();
    }

    void setAside()
    {
        QFETCH(Spoil, spoil);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        const QStringList companions{u"-wal"_s, u"-journal"_s};
        QList<QPair<QString, QByteArray>> asides;
        // Twice, within the same second as a rule: the second must not take the
        // first one's name.
        for (int round = 0; round < 2; ++round) {
            // Files left by the first round, companions included, are removed so that each round
            // spoils a clean slot.
            for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s})
                QFile::remove(path + suffix);
            // Each round gets its own scratch path, since the first round's scratch database still
            // holds the other program's table.
            QVERIFY(spoilFile(spoil, path, dir.filePath(u"scratch%1.db"_s.arg(round))));
            // The bytes before opening, main file and companions, are kept so the set-aside copies
            // can be compared byte for byte.
            const QByteArray before = contents(path);
            QList<QByteArray> companionsBefore;
            for (const QString &suffix : companions)
                companionsBefore << contents(path + suffix);

            Store store;
            const OpenResult r = store.open(path);
            QVERIFY2(r.ok, qPrintable(words::storeCondition(r)));
            // Every spoiled case, the empty file included, must end with a fresh, usable store at
            // the same path.
            QVERIFY(r.fresh);
            if (kind.isEmpty()) {
                QVERIFY(r.setAsideAs.isEmpty());
                QVERIFY(words::storeCondition(r).isEmpty());
                // With an empty file, only the store's own files are left: the main file with its
                // -shm and -wal, so the store runs in WAL mode.
                QCOMPARE(QDir(dir.path()).entryList({u"progress*"_s}, QDir::Files),
                         QStringList({u"progress.sqlite"_s, u"progress.sqlite-shm"_s, u"progress.sqlite-wal"_s}));
            } else {
                const QString name = QFileInfo(r.setAsideAs).fileName();
                // The name is the original file name, a dot, the kind, then eight digits and six
                // digits with an optional "-n" that keeps a second set-aside in the same second
                // apart.
                QVERIFY2(QRegularExpression(u"^progress\\.sqlite\\.%1-\\d{8}-\\d{6}(-\\d+)?$"_s.arg(kind))
                             .match(name)
                             .hasMatch(),
                         qPrintable(name));
                // The set-aside file stays in the store's own folder.
                QCOMPARE(QFileInfo(r.setAsideAs).absolutePath(), QFileInfo(path).absolutePath());
                // The message shown to the learner must include the set-aside name.
                QVERIFY2(words::storeCondition(r).contains(name), qPrintable(words::storeCondition(r)));
                // The set-aside file must be byte for byte what was there before opening, not
                // something the store read and wrote again.
                QVERIFY(contents(r.setAsideAs) == before);
                for (qsizetype i = 0; i < companions.size(); ++i)
                    QVERIFY2(contents(r.setAsideAs + companions[i]) == companionsBefore[i], qPrintable(companions[i]));
                for (const auto &earlier : std::as_const(asides))
                    QVERIFY(earlier.first != r.setAsideAs);
                asides.append({r.setAsideAs, before});
            }
            // The new store starts empty and takes a try at once.
            QCOMPARE(store.tryCount(), qint64(0));
            QVERIFY(store.append(numbered(round)));
            QCOMPARE(describe(store.tries()), describe({numbered(round)}));
        }
        for (const auto &[name, bytes] : std::as_const(asides))
            QVERIFY(contents(name) == bytes);
    }

    void unreadableRowsAreSkipped_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QVariantList>("values");
        // Each row inserts one spoiled record behind the store's back, using placeholders filled
        // from its values.
        const QString tries = u"INSERT INTO tries (shown_at, character, keys, gaps, right, slip, focus) "
                              u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s;
        // The helper fixes focus to an empty string; the row at 633 writes its own focus and so
        // lists all seven values.
        const auto row = [](QVariant at, QVariant character, QVariant keys, QVariant gaps, QVariant right,
                            QVariant slip) { return QVariantList{at, character, keys, gaps, right, slip, u""_s}; };
        const qint64 t = 1'765'000'000'500;
        // Each row here breaks one rule with a value SQLite itself accepts, so only the store's
        // reading can reject it.
        QTest::newRow("gaps not numbers") << tries << row(t, 0x65E5, u"A"_s, u"12,x"_s, 1, 0);
        QTest::newRow("gaps with an empty figure") << tries << row(t, 0x65E5, u"A"_s, u"12,"_s, 1, 0);
        QTest::newRow("gaps as bytes") << tries << row(t, 0x65E5, u"A"_s, QByteArray("12"), 1, 0);
        QTest::newRow("character 0") << tries << row(t, 0, u"A"_s, u"12"_s, 1, 0);
        QTest::newRow("character past Unicode") << tries << row(t, 0x110000, u"A"_s, u"12"_s, 1, 0);
        QTest::newRow("character a surrogate") << tries << row(t, 0xD800, u"A"_s, u"12"_s, 1, 0);
        QTest::newRow("character as text") << tries << row(t, u"日"_s, u"A"_s, u"12"_s, 1, 0);
        QTest::newRow("keys in lower case") << tries << row(t, 0x65E5, u"a"_s, u"12"_s, 1, 0);
        QTest::newRow("keys not letters") << tries << row(t, 0x65E5, u"A1"_s, u"12,3"_s, 1, 0);
        QTest::newRow("right neither 0 nor 1") << tries << row(t, 0x65E5, u"A"_s, u"12"_s, 2, 0);
        QTest::newRow("slip below 0") << tries << row(t, 0x65E5, u"A"_s, u"12"_s, 0, -1);
        QTest::newRow("time as text") << tries << row(u"yesterday"_s, 0x65E5, u"A"_s, u"12"_s, 1, 0);
        QTest::newRow("time as real") << tries << row(1.5, 0x65E5, u"A"_s, u"12"_s, 1, 0);
        // Rows the log's CSV could not carry.
        QTest::newRow("no keys") << tries << row(t, 0x65E5, u""_s, u""_s, 1, 0);
        // Two keys need two gaps, so one gap makes the row unreadable.
        QTest::newRow("fewer gaps than keys") << tries << row(t, 0x65E5, u"AB"_s, u"12"_s, 1, 0);
        QTest::newRow("wrong without a slip") << tries << row(t, 0x65E5, u"A"_s, u"12"_s, 0, 0);
        QTest::newRow("a focus never written")
            << tries << QVariantList{t, 0x65E5, u"A"_s, u"12"_s, 1, 0, u"colour:blue"_s};
        // The two unlocked rows spoil a character and a time in that table.
        const QString unlocked = u"INSERT INTO unlocked (character, at) VALUES (?, ?)"_s;
        QTest::newRow("unlocked past Unicode") << unlocked << QVariantList{0x110000, t};
        QTest::newRow("unlocked at no time") << unlocked << QVariantList{0x660E, u"soon"_s};
    }

    // Written by hand or by a faulty version: such a row is passed over, the rest read.
    void unreadableRowsAreSkipped()
    {
        QFETCH(QString, insert);
        QFETCH(QVariantList, values);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        Store store;
        QVERIFY(store.open(path).ok);
        // Good tries are written before and after the bad row, so the bad row's id lies between
        // two readable ones.
        QVERIFY(store.append(numbered(0), {U'日'}));
        QVERIFY(runSql(path, {insert}, values));
        QVERIFY(store.append(numbered(1)));

        QCOMPARE(describe(store.tries()), describe({numbered(0), numbered(1)}));
        // The spoiled unlocked rows are skipped, leaving only 日 from the first append.
        QCOMPARE(describeUnlocked(store.unlocked()), QStringList({u"U+65e5 at %1"_s.arg(numbered(0).shownAt)}));
        QCOMPARE(describe(store.lastTries(3)), describe({numbered(0), numbered(1)}));
        // Reading on a row at a time goes past it.
        std::vector<Try> paged;
        qint64 lastId = 0;
        // The loop reads one try a page until lastId stops changing; before starts at -1 so the
        // first page is read. If a page holding only the bad row came back empty without moving
        // lastId, the loop would stop early and numbered(1) would be missing.
        for (qint64 before = -1; before != lastId;) {
            before = lastId;
            for (const Try &t : store.tries(lastId, 1, &lastId))
                paged.push_back(t);
        }
        QCOMPARE(describe(paged), describe({numbered(0), numbered(1)}));
        // Nor does the export fail for it.
        const ExchangeResult exported = exportTries(store, dir.filePath(u"log.csv"_s));
        QVERIFY2(exported.ok, qPrintable(words::exchangeMessage(exported)));
        QCOMPARE(exported.tries, 2);
        // Nor does a new store refuse the file for it.
        Store again;
        // The file must not be set aside because of an unreadable row.
        const OpenResult r = again.open(path);
        QVERIFY(r.ok);
        QVERIFY(r.setAsideAs.isEmpty());
    }

    void refusedAndFailedWritesLeaveNoTrace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        Store store;
        QVERIFY(store.open(path).ok);
        QVERIFY(store.append(numbered(0)));

        // What reading would pass over, or the log's CSV could not carry, is not
        // written.
        const std::function<void(Try &)> spoils[] = {
            [](Try &t) { t.keys = u"oma"_s; },
            [](Try &t) { t.character = 0; },
            [](Try &t) { t.keys.clear(), t.gaps.clear(); },
            [](Try &t) { t.gaps[1] = -1; },
            [](Try &t) { t.gaps.removeLast(); },
            [](Try &t) { t.focus = u"colour:blue"_s; },
            [](Try &t) { t.focus = u"group:red"_s; },
            [](Try &t) { t.focus = u"key:1"_s; },
            [](Try &t) { t.right = false, t.slip = Slip::None; },
            [](Try &t) { t.shownAt = 253'402'300'800'000; }, // the year 10000
        };
        for (const auto &spoil : spoils) {
            Try t = numbered(1);
            spoil(t);
            // On failure the message prints the refused try.
            QVERIFY2(!store.append(t), qPrintable(describe({t}).join(u' ')));
            // The refusal must match what problemOf reports for the same try.
            QVERIFY(problemOf(t) != TryProblem::None);
        }
        // A good try is refused as a whole when one of its unlocked characters is past Unicode.
        QVERIFY(!store.append(numbered(1), {char32_t(0x110000)}));
        // None of the refused writes added a try.
        QCOMPARE(store.tryCount(), qint64(1));

        // The try and its unlocked characters go in together or not at all, and a
        // failure does not stop the next try.
        QVERIFY(runSql(path, {u"ALTER TABLE unlocked RENAME TO unlocked_away"_s}));
        QVERIFY(!store.append(numbered(1), {U'明'}));
        // The failed append must not leave its try behind.
        QCOMPARE(store.tryCount(), qint64(1));
        QVERIFY(runSql(path, {u"ALTER TABLE unlocked_away RENAME TO unlocked"_s}));
        QVERIFY(store.append(numbered(2), {U'明'}));
        QCOMPARE(describe(store.tries()), describe({numbered(0), numbered(2)}));
        // The failed attempt also left no unlock, so 明 carries numbered(2)'s time, not
        // numbered(1)'s.
        QCOMPARE(describeUnlocked(store.unlocked()), QStringList({u"U+660e at %1"_s.arg(numbered(2).shownAt)}));
    }

    void killedAtAnyMoment()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a kill that gives the program no time to finish");
#else
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        qint64 committed = 0;
        // Each round starts on what the last kill left.
        for (int round = 0; round < 3; ++round) {
            QProcess writer;
            // The helper writer gets the path, a count of -1 and a name; the test reads until it
            // has printed at least stopAt counts, so this writer must keep writing until it is
            // killed.
            writer.start(QStringLiteral(TUTOR_STORE_WRITER), {path, u"-1"_s, u"writer"_s});
            QVERIFY(writer.waitForStarted());
            // The kill point is random, from 200 to 399 printed, so rounds stop at different
            // moments of a write.
            const int stopAt = QRandomGenerator::global()->bounded(200, 400);
            QByteArray out;
            while (lastCount(out) < stopAt) {
                // A writer silent for 30 seconds fails the test and shows its error output.
                QVERIFY2(writer.waitForReadyRead(30000), writer.readAllStandardError().constData());
                out += writer.readAllStandardOutput();
            }
            // On Unix QProcess::kill sends SIGKILL, so the writer gets no chance to finish its
            // current write.
            writer.kill();
            QVERIFY(writer.waitForFinished());
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            // Lines printed just before the kill are read too, so printed counts every try the
            // writer reported.
            out += writer.readAllStandardOutput();
            const qint64 printed = lastCount(out);

            Store store;
            const OpenResult r = store.open(path);
            QVERIFY2(r.ok && r.setAsideAs.isEmpty(), qPrintable(words::storeCondition(r)));
            // The try being written when the kill came may or may not have been
            // committed before it; none printed is lost.
            const qint64 count = store.tryCount();
            // The writer counts per run, so committed adds what earlier rounds left. For example,
            // with 250 committed and 300 printed the count must be 550 or 551.
            QVERIFY2(count >= committed + printed && count <= committed + printed + 1,
                     qPrintable(u"%1 tries after %2 and %3 printed"_s.arg(count).arg(committed).arg(printed)));
            // Every counted try must also be readable, so the kill left no half-written row.
            QCOMPARE(qint64(store.tries().size()), count);
            // SQLite's own integrity check must pass on what the kill left.
            QCOMPARE(quickCheck(path), u"ok"_s);
            // The next writer starts on this file, so its printed count adds to this total.
            committed = count;
        }
#endif
    }

    void twoWritersAtOnce_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("each");
        QTest::newRow("300 tries each") << 1 << 300;
        // Both make the file, again and again: the race is over in a few milliseconds.
        QTest::newRow("40 new files, 3 tries each") << 40 << 3;
    }

    void twoWritersAtOnce()
    {
        QFETCH(int, files);
        QFETCH(int, each);
        QTemporaryDir dir;
        const QStringList names{u"one"_s, u"two"_s};
        for (int file = 0; file < files; ++file) {
            // Not made yet: the two writers race to make it.
            const QString path = dir.filePath(u"progress%1.sqlite"_s.arg(file));
            std::vector<std::unique_ptr<QProcess>> writers;
            for (const QString &name : names) {
                writers.push_back(std::make_unique<QProcess>());
                // Each writer gets the same path, how many tries to write and its own name.
                writers.back()->start(QStringLiteral(TUTOR_STORE_WRITER), {path, QString::number(each), name});
            }
            for (auto &w : writers) {
                // Both writers must exit normally with code 0, within two minutes, and each must
                // report exactly each tries.
                QVERIFY2(w->waitForFinished(120000), qPrintable(w->errorString()));
                QVERIFY2(w->exitStatus() == QProcess::NormalExit && w->exitCode() == 0,
                         w->readAllStandardError().constData());
                QCOMPARE(lastCount(w->readAllStandardOutput()), qint64(each));
            }

            Store store;
            const OpenResult r = store.open(path);
            QVERIFY(r.ok);
            QVERIFY(r.setAsideAs.isEmpty());
            // Together the two writers committed exactly twice each: no try lost and none doubled.
            QCOMPARE(store.tryCount(), qint64(2 * each));
            std::map<QString, QList<int>> seen;
            // A writer's tries carry its name's first letter, and the number of each
            // in their time.
            for (const Try &t : store.tries())
                seen[t.focus.mid(4)].append(int(t.shownAt - 1'700'000'000'000));
            // Each writer's tries, all there, once each, in the order it wrote them.
            QList<int> all(each);
            // iota fills all with 0 up to each - 1, the indices one writer must have written.
            std::iota(all.begin(), all.end(), 0);
            // Exactly two keys, so every try carries one of the two writers' letters.
            QCOMPARE(seen.size(), std::size_t(2));
            for (const QString &name : names)
                QCOMPARE(seen[name.left(1).toUpper()], all);
        }
    }

    void storeThread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        std::vector<Try> written;
        for (int i = 0; i < 500; ++i)
            written.push_back(numbered(i));
        // The first 400 tries are written and flushed, and the last 100 are only queued before the
        // thread is destroyed.
        const std::vector<Try> flushed(written.begin(), written.begin() + 400);
        {
            StoreThread thread;
            QSignalSpy opened(&thread, &StoreThread::opened);
            QSignalSpy loaded(&thread, &StoreThread::loaded);
            thread.open(path);
            // waitOpened blocks until the open is done and returns its result; the opened signal
            // is expected to carry the same result.
            const OpenResult r = thread.waitOpened();
            QVERIFY(r.ok);
            QVERIFY(r.fresh);
            QVERIFY(opened.wait());
            QVERIFY(opened.at(0).at(0).value<OpenResult>().ok);

            for (std::size_t i = 0; i < flushed.size(); ++i)
                thread.append(flushed[i], i == 10 ? QList<char32_t>{U'日'} : QList<char32_t>{});
            thread.setSetting(u"focus"_s, u"key:O"_s);
            // After flush the store must have committed every queued try, since a separate Store
            // on this thread reads them next.
            thread.flush();
            // Read on this thread, beside the store's own: all there, in order.
            {
                Store reader;
                QVERIFY(reader.open(path).ok);
                QCOMPARE(describe(reader.tries()), describe(flushed));
            }

            // load(3) is answered through the loaded signal with the last three tries, the
            // unlocked characters and the settings, in that order.
            thread.load(3);
            QVERIFY(loaded.wait());
            const QVariantList args = loaded.takeFirst();
            QCOMPARE(describe(args.at(0).value<std::vector<Try>>()),
                     describe(std::vector<Try>(flushed.end() - 3, flushed.end())));
            // The unlocked time is that of flushed[10], the try that unlocked 日.
            QCOMPARE(describeUnlocked(args.at(1).value<QList<QPair<char32_t, qint64>>>()),
                     QStringList({u"U+65e5 at %1"_s.arg(flushed[10].shownAt)}));
            // The setting queued before flush reaches the loaded settings.
            QCOMPARE(args.at(2).toMap().value(u"focus"_s).toString(), u"key:O"_s);

            // Still queued when the thread goes: written all the same.
            for (std::size_t i = flushed.size(); i < written.size(); ++i)
                thread.append(written[i]);
        }
        Store reader;
        QVERIFY(reader.open(path).ok);
        // All 500 must be in the file, the last 100 written while the thread shut down.
        QCOMPARE(describe(reader.tries()), describe(written));
    }

    void storeThreadWithNowhereToWrite()
    {
        QTemporaryDir dir;
        // A file where the folder should be: not even root can make the folder.
        QVERIFY(write(dir.filePath(u"data"_s), "a file"));
        StoreThread thread;
        QSignalSpy opened(&thread, &StoreThread::opened);
        QSignalSpy loaded(&thread, &StoreThread::loaded);
        thread.open(dir.filePath(u"data/progress.sqlite"_s));
        const OpenResult r = thread.waitOpened();
        QVERIFY(!r.ok);
        // The failed open must still give the learner a message, and nothing is set aside.
        QVERIFY(!words::storeCondition(r).isEmpty());
        QVERIFY(r.setAsideAs.isEmpty());
        QVERIFY(opened.wait());
        // The opened signal carries the same condition as the waited result.
        QCOMPARE(words::storeCondition(opened.at(0).at(0).value<OpenResult>()), words::storeCondition(r));

        // Training goes on without saving: the try waits in memory, and counts.
        thread.append(numbered(0), {U'日'});
        thread.setSetting(u"focus"_s, u"key:O"_s);
        thread.flush();
        // The try and its unlock wait in memory, and the save state counts one.
        QCOMPARE(thread.saveState().waiting, 1);
        thread.load(10);
        QVERIFY(loaded.wait());
        // load answers from memory, so the try that could not be saved is still shown.
        QCOMPARE(describe(loaded.at(0).at(0).value<std::vector<Try>>()), describe({numbered(0)}));
        // The file standing in the folder's place is left untouched.
        QCOMPARE(contents(dir.filePath(u"data"_s)), QByteArray("a file"));
    }

    void newerVersionIsShownNotSetAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.sqlite"_s);
        // NewerVersion does not use scratch, so an empty path is passed.
        QVERIFY(spoilFile(Spoil::NewerVersion, path, {}));
        const QByteArray before = contents(path);
        {
            Store store;
            const OpenResult r = store.open(path);
            QVERIFY(r.ok);
            // A newer store opens read-only and marked newer, not set aside, with a message for
            // the learner.
            QVERIFY(r.readOnly);
            QVERIFY(r.newer);
            QVERIFY(r.setAsideAs.isEmpty());
            QVERIFY(!words::storeCondition(r).isEmpty());
            QCOMPARE(store.tryCount(), qint64(3));
            QCOMPARE(describe(store.tries()), describe({numbered(0), numbered(1), numbered(2)}));
            // Any write is refused with WriteProblem::ReadOnly while the tries can still be read.
            QVERIFY(!store.append(numbered(3)));
            QCOMPARE(store.lastProblem(), WriteProblem::ReadOnly);
        }
        {
            // Through the thread: the try waits, and at the end goes to the side file.
            StoreThread thread;
            thread.open(path);
            QVERIFY(thread.waitOpened().readOnly);
            thread.append(numbered(3), {U'日'});
            thread.flush();
            // The try waits, with ReadOnly as the reason.
            QCOMPARE(thread.saveState().waiting, 1);
            QCOMPARE(thread.saveState().problem, WriteProblem::ReadOnly);
        }
        // The newer store's bytes are exactly as before.
        QVERIFY(contents(path) == before);
        // Nothing named like a set-aside file appears beside it.
        QCOMPARE(QDir(dir.path()).entryList({u"progress.sqlite.*"_s}), QStringList());
        std::vector<Try> kept;
        std::vector<QList<char32_t>> unlocked;
        // parseUnsaved reads the side file back into tries and, for each, its list of unlocked
        // characters.
        QVERIFY(parseUnsaved(contents(StoreThread::sideFile(path)), &kept, &unlocked).ok);
        QCOMPARE(describe(kept), describe({numbered(3)}));
        QCOMPARE(unlocked, std::vector<QList<char32_t>>({{U'日'}}));
    }

    void failedWritesWait_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("the disk full") << true;
        QTest::newRow("another program holding the write lock") << false;
    }

    // A try or a passage the store cannot take waits, in order, is said to wait, and
    // is written once the store takes it again; or, when the program closes first,
    // goes to the side file that the next start adds to the store.
    void failedWritesWait()
    {
        QFETCH(bool, full);
        for (const bool closeFirst : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(u"progress.sqlite"_s);
            std::vector<Try> tries;
            // A full disk uses 400 tries and the held lock 6; in both the last two tries and a
            // passage are written after the trouble begins.
            for (int i = 0; i < (full ? 400 : 6); ++i)
                tries.push_back(numbered(i));
            // The second-to-last try unlocks 日; with 6 tries it is tries[4], with 400 tries[398].
            const int unlockingTry = int(tries.size()) - 2;
            // One written before the trouble, one that waits among the tries.
            const std::vector<TypedPassage> passages{typedPassage(tries[0].shownAt),
                                                     typedPassage(tries[tries.size() - 2].shownAt, u"DM10"_s)};
            // The name differs between the two closeFirst rounds, as a second connection in the
            // same process.
            const QString lockName = u"holder"_s + QString::number(closeFirst);
            // Another program's connection, which takes the write lock.
            QSqlDatabase holder = QSqlDatabase::addDatabase(u"QSQLITE"_s, lockName);
            holder.setDatabaseName(path);
            {
                StoreThread thread;
                // A short retry interval lets the waiting writes go in soon after the trouble
                // ends.
                thread.setRetryInterval(20);
                QSignalSpy states(&thread, &StoreThread::saveStateChanged);
                thread.open(path);
                QVERIFY(thread.waitOpened().ok);
                thread.append(tries[0]);
                thread.appendPassage(passages[0]);
                thread.flush();
                // The first try and passage were saved before any trouble.
                QCOMPARE(thread.saveState().waiting, 0);
                if (full) {
                    // withStore runs the lambda on the thread's Store; a limit of one page makes
                    // the store's writes fail as Full.
                    thread.withStore([](Store &store) { store.setMaxPages(1); });
                } else {
                    QVERIFY(holder.open());
                    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until COMMIT,
                    // so the store's writes fail as Busy.
                    QVERIFY(QSqlQuery(holder).exec(u"BEGIN IMMEDIATE"_s));
                }
                for (std::size_t i = 1; i < tries.size(); ++i) {
                    // Between the last two tries: waiting on a full disk as surely as
                    // behind the lock.
                    if (i + 1 == tries.size())
                        thread.appendPassage(passages[1]);
                    thread.append(tries[i], int(i) == unlockingTry ? QList<char32_t>{U'日'} : QList<char32_t>{});
                }
                thread.flush();
                const SaveState waiting = thread.saveState();
                QVERIFY(waiting.waiting > 0);
                // The save state names the cause: Full for the page limit, Busy for the lock.
                QCOMPARE(waiting.problem, full ? WriteProblem::Full : WriteProblem::Busy);
                // The passages stored and those waiting, handed over on this thread.
                std::optional<std::vector<TypedPassage>> read;
                QThread *readOn = nullptr;
                // readPassages hands over both stored and waiting passages, and its callback must
                // run on the calling thread, not the store's.
                thread.readPassages([&](const std::vector<TypedPassage> &ps) {
                    read = ps;
                    readOn = QThread::currentThread();
                });
                QTRY_VERIFY(read.has_value());
                QCOMPARE(readOn, QThread::currentThread());
                // Both passages come back in order, the waiting one included.
                QCOMPARE(describePassages(*read), describePassages(passages));
                QTRY_VERIFY(!states.isEmpty());
                // The latest saveStateChanged signal reports the same problem.
                QCOMPARE(states.last().at(0).value<SaveState>().problem, waiting.problem);
                if (!closeFirst) {
                    if (full)
                        thread.withStore([](Store &store) { store.setMaxPages(1 << 30); });
                    else
                        QVERIFY(QSqlQuery(holder).exec(u"COMMIT"_s));
                    // Within ten seconds the queue must drain, the signal must report zero waiting
                    // and no side file may be left.
                    QTRY_COMPARE_WITH_TIMEOUT(thread.saveState().waiting, 0, 10000);
                    QTRY_COMPARE(states.last().at(0).value<SaveState>().waiting, 0);
                    QVERIFY(!QFileInfo::exists(StoreThread::sideFile(path)));
                }
                // Closed here, with the disk still full or the lock still held when
                // closeFirst.
            }
            // With full, the holder was never opened; otherwise any open lock is released before
            // the file is used again.
            if (holder.isOpen()) {
                QSqlQuery(holder).exec(u"COMMIT"_s);
                holder.close();
            }
            // The last handle is dropped before removeDatabase, so the connection is not still in
            // use when removed.
            holder = QSqlDatabase();
            QSqlDatabase::removeDatabase(lockName);
            if (closeFirst)
                QVERIFY(QFileInfo::exists(StoreThread::sideFile(path)));
            // The next start adds what waited; nothing is lost and nothing doubled.
            StoreThread again;
            again.open(path);
            const OpenResult r = again.waitOpened();
            QVERIFY(r.ok);
            // The next open adds the side file's contents and reports a nonzero count; without
            // closeFirst there is nothing to recover.
            QVERIFY(closeFirst ? r.recovered > 0 : r.recovered == 0);
            // After recovery the side file is gone, so nothing is added twice on a later start.
            QVERIFY(!QFileInfo::exists(StoreThread::sideFile(path)));
            std::vector<Try> stored;
            std::vector<TypedPassage> storedPassages;
            QList<QPair<char32_t, qint64>> unlocked;
            again.withStore([&](Store &store) {
                stored = store.tries();
                storedPassages = store.passages();
                unlocked = store.unlocked();
            });
            again.flush();
            // Every try and both passages appear once each, in order.
            QCOMPARE(describe(stored), describe(tries));
            QCOMPARE(describePassages(storedPassages), describePassages(passages));
            // 日 keeps the time of the try that unlocked it, even when that try went in through
            // recovery.
            QVERIFY(
                describeUnlocked(unlocked).contains(u"U+65e5 at %1"_s.arg(tries[std::size_t(unlockingTry)].shownAt)));
        }
    }

    void readOnlyStoreIsShown_data()
    {
        QTest::addColumn<bool>("fileReadOnly");
        QTest::addColumn<bool>("folderReadOnly");
        QTest::newRow("a file the learner may not write") << true << false;
        QTest::newRow("a folder the learner may not write in") << false << true;
    }

    // Run as a user that is not root (ctest does so through setpriv when it is root):
    // a store that may be read but not written is shown as it is, never set aside.
    void readOnlyStoreIsShown()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs Unix permissions");
#else
        // root ignores file permissions, so the read-only state could not arise.
        if (geteuid() == 0)
            QSKIP("root may write anything: run as another user (ctest does)");
        QFETCH(bool, fileReadOnly);
        QFETCH(bool, folderReadOnly);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"data"_s));
        const QString folder = dir.filePath(u"data"_s);
        const QString path = folder + u"/progress.sqlite"_s;
        QVERIFY(writeStore(path, 50));
        const QByteArray before = contents(path);
        if (fileReadOnly)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (folderReadOnly)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        {
            StoreThread thread;
            thread.open(path);
            const OpenResult r = thread.waitOpened();
            // The store opens read-only, not newer and not set aside, and its message contains the
            // text the test looks for.
            QVERIFY2(r.ok, qPrintable(words::storeCondition(r)));
            QVERIFY(r.readOnly);
            QVERIFY(!r.newer);
            QVERIFY(r.setAsideAs.isEmpty());
            QVERIFY(words::storeCondition(r).contains(u"不能寫入"_s));
            QSignalSpy loaded(&thread, &StoreThread::loaded);
            // load(-1) returns all 50 tries.
            thread.load(-1);
            QVERIFY(loaded.wait());
            QCOMPARE(loaded.at(0).at(0).value<std::vector<Try>>().size(), std::size_t(50));
            thread.append(numbered(60));
            thread.flush();
            // The new try waits, with ReadOnly as the reason.
            QCOMPARE(thread.saveState().waiting, 1);
            QCOMPARE(thread.saveState().problem, WriteProblem::ReadOnly);
        }
        QVERIFY(contents(path) == before);
        // The file is unchanged and nothing was set aside.
        QCOMPARE(QDir(folder).entryList({u"progress.sqlite.*"_s}), QStringList());
        // Where the folder may be written, the try waits beside the store.
        QCOMPARE(QFileInfo::exists(StoreThread::sideFile(path)), !folderReadOnly);
        // Owner write permission on the folder is restored so QTemporaryDir can delete it and its
        // contents at the end.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    }
};

// Runs the tests with a QCoreApplication and no GUI; the event loop serves the signal spies, the
// QTRY_ macros and the QProcess writers.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
