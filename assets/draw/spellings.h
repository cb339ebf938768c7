#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace tutor::assets {

class Alphabet;

// How the worked examples spell their characters: each character with its Tamlo
// letters in the order of its code, one letter for each code letter, read from
// their data file. The code is the keys of the letters, A-1 ... Z-3 giving A ... Z.
class Spellings
{
public:
    // Reads the file; on a fault returns nothing and sets error to "file:line: what".
    static std::optional<Spellings> load(const QString &path, QString *error);
    static std::optional<Spellings> parse(const QString &text, const QString &fileName, QString *error);

    // The character's letters ("C-1", "R-1" ...), or null where it has no spelling.
    const QStringList *letters(const QString &character) const;
    // The character's code, the keys of its letters: "CRNO".
    QString code(const QString &character) const;
    const std::map<QString, QStringList> &all() const { return m_letters; }

    // Faults against the alphabet, each as "file:line: what": a letter it lacks.
    QStringList check(const Alphabet &alphabet) const;

private:
    QString m_file;
    std::map<QString, QStringList> m_letters;
    std::map<QString, int> m_lines; // in the file, from 1
};

} // namespace tutor::assets
