#pragma once

// The learner's log as a CSV file, to keep a copy, to move it to another computer or
// to look at it in a spreadsheet.
//
// UTF-8 (a byte order mark before the header is passed over), RFC 4180: a field that
// holds a comma, a double quote, a CR or an LF is written in double quotes, with each
// double quote in it doubled. Every line ends with LF (CR LF is read too), the last
// line included: a file whose last line has no line end was cut short, and is refused
// whole rather than read in part.
//
// The first line names the columns, exactly:
//
//   shown_at,character,keys,gaps,right,slip,focus
//
// then one line for each try, in the order they were made:
//
//   shown_at   when the character appeared, UTC to the millisecond:
//              2026-12-13T19:03:05.123Z (years 0000 to 9999)
//   character  the character itself, one Unicode scalar value (beyond U+FFFF too)
//   keys       every key typed at it, in order, upper case A-Z, up to and with the
//              right code; never empty
//   gaps       milliseconds, separated by one space, one figure per key: from the
//              character's appearance to the first key, then from each key to the
//              next (900 250 310)
//   right      1 when the first keys typed were a code the input methods accept, else 0
//   slip       what kind of slip a wrong try was: 0 none (exactly when right is 1),
//              1 first and last swapped, 2 the Cangjie code's second letter for the
//              last, 3 the whole Cangjie code, 4 the shape letter's key, 5 a
//              neighbouring key, 6 other
//   focus      what was being drilled: empty for the tutor's own order, else
//              key:K or chart:K (K a key A to Z), or group: and the name of a
//              colour group as the lessons give it: group:青色, group:黃色,
//              group:紫色, group:紅色, group:粉紅色 or group:灰色
//
// A try dated more than a day after the computer's clock is refused on import.
//
// The passages typed with the learner's own input method may follow the tries: one
// empty line, then a line that names their columns, exactly:
//
//   started_at,passage,shown,typed,pauses,composing,choosing,keys,removed,elapsed,test,deduction
//
// then one line for each passage, in the order they were begun. A file with no
// passages has neither the empty line nor the names.
//
//   started_at when the first character was begun, as shown_at
//   passage    the passage's name in the tutor's list: 1 to 16 of A-Z, a-z, 0-9
//              and - (N01, DM10)
//   shown      the text shown to be typed; no control characters (so no line ends)
//   typed      what stood committed when the passage ended, one character after
//              another; never empty
//   pauses     milliseconds, separated by one space, one figure per character
//              typed: from the commit before (or the start) to its first pre-edit
//   composing  the same: from the first pre-edit to the pre-edit's last change
//   choosing   the same: from there to the commit
//   keys       the keys read back from each character's pre-edit, upper case A-Z,
//              separated by one space, one word per character typed: - where the
//              input method did not show them
//   removed    characters taken back with Backspace
//   elapsed    milliseconds from the first character begun to the end
//   test       0 for a practice; for the timed test, its length in seconds (300)
//   deduction  the timed test's characters off the count for each wrong, missed
//              or extra one, 0 to 9; 0 for a practice
//
// A passage begun more than a day after the computer's clock is refused on import.
//
// For example:
//
//   shown_at,character,keys,gaps,right,slip,focus
//   2026-12-13T19:03:05.123Z,日,A,812,1,0,
//   2026-12-13T19:03:09.323Z,明,BA,2100 301,0,1,chart:K
//
//   started_at,passage,shown,typed,pauses,composing,choosing,keys,removed,elapsed,test,deduction
//   2026-12-13T19:10:00.000Z,N01,天地玄黃,天地玄,900 400 350,300 120 90,250 180 200,MK GD -,1,4190,0,0

#include "passagerecord.h"
#include "tryrecord.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <limits>
#include <vector>

namespace tutor::training {

class Store;

// What is wrong with a CSV file, or with its way to or from the store.
struct CsvFault
{
    enum class Kind {
        None,
        // The file as a whole.
        CannotRead,  // error
        CannotWrite, // error
        Empty,
        TooLarge,
        WrongColumnNames, // columns
        // A line's shape.
        LastLineCut, // no line end after the last line
        NotUtf8,
        QuoteInField,   // a quote in a field that does not begin with one
        TextAfterQuote, // after a closing quote, neither a comma nor the line end
        QuoteNotClosed,
        CrWithoutLf,
        EmptyLine,
        ColumnCount, // expected, found
        // A line's fields.
        TimeNotValid,
        NotOneCharacter,
        GapNotANumber,
        RightNotOneOrZero,
        SlipNotANumber,
        Try, // problem: fields read, but not a try the log can hold
        FromTheFuture,
        UnlockedNotCharacters,
        // The passages' lines.
        PassageColumnNames, // columns: the line after the empty one names the passages' columns otherwise
        StartedAtNotValid,
        NumberNotValid,     // column
        NotOnePerCharacter, // column: not one figure, or one word of keys, per character typed
        Passage,            // passageProblem: fields read, but not a passage the store can hold
        PassageFromTheFuture,
        // Writing.
        TryNotWritable,     // place, problem
        PassageNotWritable, // place, passageProblem
        // The store.
        ImportStoreReadOnly,
        ImportStoreClosed,
        ImportNotWritten, // the store's write failed
        ExportStoreClosed,
    };
    Kind kind = Kind::None;
    // The column names the first line should have been.
    QString columns{};
    // The columns a line should have, and those it has.
    int expected = 0;
    int found = 0;
    // The file's error, as the system says it.
    QString error{};
    // The try in the list, counted from 1.
    int place = 0;
    TryProblem problem = TryProblem::None;
    // The column of the field that is wrong.
    QString column{};
    PassageProblem passageProblem = PassageProblem::None;
};

// What an export or an import did, or where the file is wrong.
struct ExchangeResult
{
    bool ok = false;
    // The file, as it was named to the export or import; empty from parseTries().
    QString file;
    // The line of the file that is wrong, counted from 1 (the column names); 0 when
    // the fault is not on one line.
    int line = 0;
    // What is wrong; None when ok.
    CsvFault fault;
    // Tries in the file: written by an export, read by an import.
    int tries = 0;
    // Tries an import wrote to the store; the others were there already.
    int added = 0;
    // The same of passages.
    int passages = 0;
    int passagesAdded = 0;
};

// The tries of a file's bytes, in the file's order, into *out, and its passages into
// *passages when given (a file's passages are checked all the same). On an error
// both are left empty and the result names the first wrong line. Each try and
// passage read passes problemOf(), and none is later than notAfter (ms since the
// epoch).
ExchangeResult parseTries(const QByteArray &bytes, std::vector<Try> *out,
                          qint64 notAfter = std::numeric_limits<qint64>::max(),
                          std::vector<TypedPassage> *passages = nullptr);

// The CSV bytes of the tries and the passages, each in their order (the passages'
// section only where there is one). A try or passage the format cannot carry (see the
// legend above) makes it fail, naming it by its place counted from 1.
ExchangeResult writeTries(const std::vector<Try> &tries, QByteArray *out,
                          const std::vector<TypedPassage> &passages = {});

// The file of tries and passages the store could not take before the program closed,
// which the next start adds to it: the same format with an eighth column for the
// tries, "unlocked", the characters each try unlocked, one after another (often
// none); the passages as in any file.
ExchangeResult parseUnsaved(const QByteArray &bytes, std::vector<Try> *tries, std::vector<QList<char32_t>> *unlocked,
                            std::vector<TypedPassage> *passages = nullptr);
ExchangeResult writeUnsaved(const std::vector<Try> &tries, const std::vector<QList<char32_t>> &unlocked,
                            QByteArray *out, const std::vector<TypedPassage> &passages = {});

// The whole log of the store, tries and passages each in the order they were made,
// into the file, which is replaced only once all of it is written. A store that is
// not open has no tries: the column names alone.
ExchangeResult exportTries(const Store &store, const QString &path);

// The tries and passages of a file, read whole and checked as an import checks them
// (none more than a day after `now`, ms since the epoch); a file that cannot be read
// is said so.
ExchangeResult readTries(const QString &path, std::vector<Try> *out, qint64 now,
                         std::vector<TypedPassage> *passages = nullptr);

// Reads the whole file, then adds its tries and passages to the store in one
// transaction (see Store::mergeAll()). A wrong file, a try or passage more than a
// day after `now` (ms since the epoch), or a write that fails, leaves the store as
// it was.
ExchangeResult importTries(Store &store, const QString &path, qint64 now);
// The same, at the computer's time now.
ExchangeResult importTries(Store &store, const QString &path);

} // namespace tutor::training

Q_DECLARE_METATYPE(tutor::training::ExchangeResult)
