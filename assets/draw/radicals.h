#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tutor::assets {

class Alphabet;
class Spellings;

// A radical or component of the tables of common radicals: the form, its stroke
// count and the Tamlo letters that spell it (from the spellings).
struct RadicalForm
{
    QString form;
    int strokes = 0;
    int part = 1;        // which page of its stroke-count group it stands on, from 1
    QStringList letters; // "K-1", "B-4"
    int line = 0;        // in its file, from 1
};

// The radicals and components of the tables, grouped by stroke count, read from
// their data file.
class RadicalList
{
public:
    // Reads the file; on a fault returns nothing and sets error to "file:line: what".
    static std::optional<RadicalList> load(const QString &path, QString *error);
    static std::optional<RadicalList> parse(const QString &text, const QString &fileName, QString *error);

    const QString &file() const { return m_file; }
    const std::vector<RadicalForm> &forms() const { return m_forms; }
    // The forms of a stroke-count group on one of its pages, in the file's order.
    std::vector<const RadicalForm *> group(int strokes, int part) const;
    // How many pages a stroke-count group runs over; 0 where the list has none of that count.
    int parts(int strokes) const;

    // Takes every form's letters from the spellings; returns the faults, each as
    // "file:line: what": a form without a spelling, or spelled with more than
    // three shapes (a table stacks three at most).
    QStringList spell(const Spellings &spellings);

    // Faults against the alphabet, each as "file:line: what": a letter it lacks.
    QStringList check(const Alphabet &alphabet) const;

private:
    QString m_file;
    std::vector<RadicalForm> m_forms;
};

// How a stroke count is written on the tables: 十七 for 17.
QString chineseNumber(int n);

} // namespace tutor::assets
