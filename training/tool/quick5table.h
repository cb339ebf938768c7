#pragma once

// The Cangjie 5 table of rime-data-quick5 (quick5.dict.yaml), as the build tools read
// it: what "a code the input methods take" means for the deck and for the passages.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>

namespace tutor::training::tool {

// Each single character of the table with its codes, lower case, in the table's
// order. Codes of z are the table's symbols, which Quick does not shorten; phrases and
// codes of anything but one to five letters a-z are left out.
inline std::map<char32_t, QStringList> quick5Codes(const QByteArray &dictionary)
{
    std::map<char32_t, QStringList> out;
    bool inTable = false;
    for (const QByteArray &raw : dictionary.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "...") {
            inTable = true;
            continue;
        }
        if (!inTable || line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 2)
            continue;
        const QByteArray code = f[1];
        if (code.isEmpty() || code.size() > 5 || code.startsWith('z') ||
            !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            continue;
        const QList<uint> points = QString::fromUtf8(f[0]).toUcs4();
        if (points.size() == 1)
            out[char32_t(points.front())] << QString::fromLatin1(code);
    }
    return out;
}

} // namespace tutor::training::tool
