#include "spellings.h"

#include "alphabet.h"

#include <QFile>
#include <QRegularExpression>

namespace tutor::assets {

std::optional<Spellings> Spellings::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + u": cannot be read";
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), path, error);
}

std::optional<Spellings> Spellings::parse(const QString &text, const QString &fileName, QString *error)
{
    static const QRegularExpression letterId(QStringLiteral("^[A-Z]-[1-9]$"));
    Spellings spellings;
    spellings.m_file = fileName;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const auto fail = [&](const QString &what) {
            *error = fileName + u':' + QString::number(n + 1) + u": " + what;
            return std::nullopt;
        };
        const QString line = lines[n].section(u'#', 0, 0);
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString character = words.takeFirst();
        const bool one = character.size() == 1 || (character.size() == 2 && character[0].isHighSurrogate());
        if (!one || !character[0].isLetter())
            return fail(QStringLiteral("\"%1\" is not one character").arg(character));
        if (words.isEmpty() || words.size() > 5)
            return fail(QStringLiteral("%1 is spelled with one to five Tamlo letters").arg(character));
        for (const QString &id : words)
            if (!letterId.match(id).hasMatch())
                return fail(QStringLiteral("\"%1\" is not a Tamlo letter such as A-1").arg(id));
        if (spellings.m_letters.count(character))
            return fail(QStringLiteral("%1 is spelled twice").arg(character));
        spellings.m_letters.emplace(character, words);
        spellings.m_lines.emplace(character, int(n + 1));
    }
    return spellings;
}

const QStringList *Spellings::letters(const QString &character) const
{
    const auto it = m_letters.find(character);
    return it == m_letters.end() ? nullptr : &it->second;
}

QString Spellings::code(const QString &character) const
{
    QString code;
    if (const QStringList *ids = letters(character))
        for (const QString &id : *ids)
            code += id.front();
    return code;
}

QStringList Spellings::check(const Alphabet &alphabet) const
{
    QStringList faults;
    for (const auto &[character, ids] : m_letters)
        for (const QString &id : ids)
            if (!alphabet.letter(id))
                faults << m_file + u':' + QString::number(m_lines.at(character)) + u": " +
                              QStringLiteral("%1: there is no Tamlo letter %2").arg(character, id);
    return faults;
}

} // namespace tutor::assets
