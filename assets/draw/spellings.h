#pragma once

#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tutor::assets {

class Alphabet;
class ChartBook;
class PageBook;
class StrokeOutlines;

// A stroke shape that spellings use: its name (the character it looks like, or a
// short word where none does), the Tamlo letter it is, and where the charts or
// the lessons treat it as that letter.
struct TamloShape
{
    QString name;
    QString letter;      // "K-1"
    QStringList sources; // "SK:口" (a chart's entry), "Show_K:共", "Image14" (a page)
    QString reviewed;    // why it stands without a source; empty where it has one
    int line = 0;        // in the file, from 1
};

// How characters are spelled in Tamlo letters: each character by the shapes it is
// made of, in the order in which its code takes its parts, read from one data file
// that also names every shape's letter and where it is attested.
class Spellings
{
public:
    // Reads the file; on a fault returns nothing and sets error to "file:line: what".
    static std::optional<Spellings> load(const QString &path, QString *error);
    static std::optional<Spellings> parse(const QString &text, const QString &fileName, QString *error);

    // The character's letters ("C-1", "K-1" ...), or null where it has no spelling.
    const QStringList *letters(const QString &character) const;
    // The names of the shapes it is spelled with, or null.
    const QStringList *shapes(const QString &character) const;
    const std::map<QString, QStringList> &all() const { return m_letters; }
    const std::map<QString, TamloShape> &shapeTable() const { return m_shapes; }
    const QString &file() const { return m_file; }

    // Faults against the alphabet, each as "file:line: what": a letter it lacks.
    QStringList check(const Alphabet &alphabet) const;
    // Faults of the shapes' sources, each as "file:line: what": a chart without
    // the entry under the shape's letter, an entry that does not hold the shape
    // (its outline found nowhere among the entry's strokes, or not over the part
    // the chart marks), a page that does not show the letter and the shape.
    QStringList attestationFaults(const ChartBook &charts, const PageBook &pages, StrokeOutlines &outlines) const;

private:
    QString m_file;
    std::map<QString, TamloShape> m_shapes;
    std::map<QString, QStringList> m_shapeNames;
    std::map<QString, QStringList> m_letters;
    std::map<QString, int> m_lines; // in the file, from 1
};

// Whether a text is one character (a pair of surrogates as one) from U+2000 on.
bool oneCharacter(const QString &s);
// "file:line: ", as a fault of a data file begins.
QString place(const QString &file, int line);

// Where the strokes of a part (its outline's strokes, in a 1 x 1 box) stand among
// the strokes of a character: every choice of strokes, in writing order, in at
// most two unbroken runs, whose layout and directions are the part's, each as the
// character's stroke numbers.
std::vector<std::vector<int>> findPart(const std::vector<QPainterPath> &part,
                                       const std::vector<QPainterPath> &character);

} // namespace tutor::assets
