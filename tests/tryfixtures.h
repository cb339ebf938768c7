/*
 * Each describe function turns a sequence into one string per element through the matching line
 * overload, so two sequences compared as string lists show each try or passage in readable form.
 * The same key, shown time or character then appears as the same text on both sides. contents and
 * write read or replace a whole file, giving an empty array or false when the file cannot be used.
 */
#pragma once

// The learner's tries and typed passages as lines a failing comparison shows, and
// small file helpers, for the tests of the store and of its CSV files.

#include "passagerecord.h"
#include "tryrecord.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

namespace tutor::training::testing {

inline QString line(const Try &t)
{
    QStringList gaps;
    for (int g : t.gaps)
        gaps << QString::number(g);
    // Hex digits come out in lower case, padded with zeros to four, so a try shown at
    // 1700000000000 for U+4E00 with keys AB, gaps 5 and 90, right, slip 0 and focus key:A reads
    // 1700000000000 U+4e00 AB [5,90] right slip 0 "key:A"; a character above U+FFFF takes five
    // digits.
    return QStringLiteral("%1 U+%2 %3 [%4] %5 slip %6 \"%7\"")
        .arg(t.shownAt)
        .arg(quint32(t.character), 4, 16, QChar(u'0'))
        .arg(t.keys, gaps.join(u','), t.right ? QStringLiteral("right") : QStringLiteral("wrong"))
        .arg(int(t.slip))
        .arg(t.focus);
}

inline QStringList describe(const std::vector<Try> &tries)
{
    QStringList out;
    for (const Try &t : tries)
        out << line(t);
    return out;
}

// 1765000000000 N01 "天地" 5230 ms 1 removed, test 300 -1: U+5929 900+300+250 MK | U+5730 ...
inline QString line(const TypedPassage &p)
{
    QStringList characters;
    for (const TypedCharacter &c : p.typed)
        characters << QStringLiteral("U+%1 %2+%3+%4 %5")
                          .arg(quint32(c.character), 4, 16, QChar(u'0'))
                          .arg(c.pause)
                          .arg(c.composing)
                          .arg(c.choosing)
                          .arg(c.keys.isEmpty() ? QStringLiteral("-") : c.keys);
    // The deduction is printed after a minus sign, so a test of 300 seconds with a deduction of 1
    // reads "test 300 -1".
    return QStringLiteral("%1 %2 \"%3\" %4 ms %5 removed, test %6 -%7: %8")
        .arg(p.startedAt)
        .arg(p.passage, p.shown)
        .arg(p.elapsed)
        .arg(p.removed)
        .arg(p.testSeconds)
        .arg(p.deduction)
        .arg(characters.join(u" | "));
}

inline QStringList describePassages(const std::vector<TypedPassage> &passages)
{
    QStringList out;
    for (const TypedPassage &p : passages)
        out << line(p);
    return out;
}

inline QStringList describeUnlocked(const QList<QPair<char32_t, qint64>> &unlocked)
{
    QStringList out;
    for (const auto &[c, at] : unlocked)
        out << QStringLiteral("U+%1 at %2").arg(quint32(c), 4, 16, QChar(u'0')).arg(at);
    return out;
}

inline QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened and an empty file give the same empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncate drops whatever the file held before; false when the open fails or fewer bytes are
    // written than given.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace tutor::training::testing
