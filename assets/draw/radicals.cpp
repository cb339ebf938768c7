/*
 * Reads the list of radical forms from a line-based text file. "strokes N" opens a group,
 * "continued" starts the next page (part) of that group, and every other non-blank line holds
 * exactly one form; text after # is ignored. Forms are kept in file order with their stroke count,
 * part and line. Once parsing succeeds, spell() fills each form's letters from the spellings and
 * check() tests those letters against the alphabet. Both report faults as "file:line: what" and
 * carry on past the first.
 */
#include "radicals.h"

#include "alphabet.h"
#include "spellings.h"

#include <QFile>
#include <QRegularExpression>

#include <set>

namespace tutor::assets {

std::optional<RadicalList> RadicalList::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + u": cannot be read";
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), path, error);
}

std::optional<RadicalList> RadicalList::parse(const QString &text, const QString &fileName, QString *error)
{
    // Accepts one UTF-16 unit, or two where the first is a high surrogate; the first unit must not
    // be a space and must be at least U+2000, so an ASCII letter such as "a" fails.
    const auto oneCharacter = [](const QString &s) {
        return (s.size() == 1 || (s.size() == 2 && s[0].isHighSurrogate())) && !s[0].isSpace() &&
               s[0].unicode() >= 0x2000;
    };
    RadicalList list;
    list.m_file = fileName;
    // Duplicates are caught across the whole file, not only within a group.
    std::set<QString> seen;
    // Zero means no group has been opened yet, which the check below enforces.
    int strokes = 0;
    int part = 1;
    // Stays true right after "strokes" or "continued", so a "continued" with no forms before it is
    // refused.
    bool partEmpty = true;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const auto fail = [&](const QString &what) {
            *error = fileName + u':' + QString::number(n + 1) + u": " + what;
            return std::nullopt;
        };
        // Only spaces separate words; a tab stays part of its word.
        QStringList words = lines[n].section(u'#', 0, 0).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.front() == u"strokes") {
            bool ok = false;
            // value(1) yields an empty string when the second word is missing, and toInt() then
            // fails.
            const int count = words.value(1).toInt(&ok);
            if (words.size() != 2 || !ok || count < 1)
                return fail(QStringLiteral("\"strokes\" needs a stroke count, such as strokes 3"));
            // Counts must rise strictly: "strokes 3" after "strokes 3" fails.
            if (count <= strokes)
                return fail(QStringLiteral("the groups go up in stroke count: %1 after %2").arg(count).arg(strokes));
            strokes = count;
            part = 1;
            partEmpty = true;
            continue;
        }
        if (strokes == 0)
            return fail(QStringLiteral("\"%1\" before the first \"strokes\" line").arg(words.front()));
        if (words.front() == u"continued") {
            if (words.size() != 1 || partEmpty)
                return fail(QStringLiteral("\"continued\" stands alone on its line, after some forms of its group"));
            ++part;
            partEmpty = true;
            continue;
        }
        RadicalForm form;
        form.form = words.takeFirst();
        form.strokes = strokes;
        form.part = part;
        form.line = int(n + 1);
        if (!oneCharacter(form.form))
            return fail(QStringLiteral("\"%1\" is not one character").arg(form.form));
        if (!seen.insert(form.form).second)
            return fail(QStringLiteral("%1 is listed twice").arg(form.form));
        if (!words.isEmpty())
            return fail(
                QStringLiteral("%1: a form stands alone on its line; its letters are in the spellings").arg(form.form));
        partEmpty = false;
        list.m_forms.push_back(std::move(form));
    }
    // Empty or comment-only text gives an empty list, not a fault.
    return list;
}

std::vector<const RadicalForm *> RadicalList::group(int strokes, int part) const
{
    std::vector<const RadicalForm *> forms;
    for (const RadicalForm &f : m_forms)
        if (f.strokes == strokes && f.part == part)
            forms.push_back(&f);
    return forms;
}

// The highest part number found; parts run 1, 2, … without gaps, since "continued" is the only way
// to advance them.
int RadicalList::parts(int strokes) const
{
    int parts = 0;
    for (const RadicalForm &f : m_forms)
        if (f.strokes == strokes)
            parts = std::max(parts, f.part);
    return parts;
}

QStringList RadicalList::spell(const Spellings &spellings)
{
    QStringList faults;
    for (RadicalForm &f : m_forms) {
        const QStringList *letters = spellings.letters(f.form);
        const QString where = m_file + u':' + QString::number(f.line) + u": ";
        if (!letters)
            faults << where + QStringLiteral("%1 has no spelling in %2").arg(f.form, spellings.file());
        else if (letters->size() > 3)
            faults << where + QStringLiteral("%1 is spelled with more than three shapes").arg(f.form);
        // Every form's letters are overwritten, set empty when it has no spelling and kept even
        // when there are more than three.
        f.letters = letters ? *letters : QStringList();
    }
    return faults;
}

QStringList RadicalList::check(const Alphabet &alphabet) const
{
    QStringList faults;
    // Depends on spell() having run first; before that every form's letters are empty and no fault
    // is found.
    for (const RadicalForm &f : m_forms)
        for (const QString &id : f.letters)
            if (!alphabet.letter(id))
                faults << m_file + u':' + QString::number(f.line) + u": " +
                              QStringLiteral("%1: there is no Tamlo letter %2").arg(f.form, id);
    return faults;
}

QString chineseNumber(int n)
{
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    // Numbers outside 0–99 fall back to Arabic digits.
    if (n < 0 || n >= 100)
        return QString::number(n);
    if (n < 10)
        return QString(digits[n]);
    // For 17: the tens digit is dropped below 20, leaving 十 followed by the digit for 7. For 20:
    // the digit for 2 followed by 十. For 10: 十 alone.
    return (n >= 20 ? QString(digits[n / 10]) : QString()) + u'十' + (n % 10 ? QString(digits[n % 10]) : QString());
}

} // namespace tutor::assets
