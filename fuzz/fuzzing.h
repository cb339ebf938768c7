#pragma once

// What the fuzz targets share: a stop for a reader that breaks its promise, and
// the text of a data file's bytes as the loaders read it.

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// A reader that returns what it promises never to: a finding, like a crash. The
// sanitizers stop the fuzzer at faults of memory and undefined behaviour; this
// stops it at wrong answers.
[[noreturn]] inline void broken(const char *what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// The bytes as the loaders read a data file: through a device opened as text,
// which drops every carriage return, then decoded as UTF-8.
inline QString dataFileText(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(device.readAll());
}

// A reader that refuses a file says where: "file:line: what" or "file: what".
inline void checkRefusal(const QString &error, const QString &fileName)
{
    if (!error.startsWith(fileName + u':') || error.size() <= fileName.size() + 2)
        broken("a refused file without the file and what is wrong");
}

// The second word of the text's first line that starts with the verb ("chart SA",
// "page Image4"), or an empty string: which file of a folder the text stands for.
inline QString firstNamed(const QString &text, QStringView verb)
{
    for (QStringView line : QStringView(text).split(u'\n')) {
        const auto words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() >= 2 && words[0] == verb)
            return words[1].toString();
    }
    return {};
}

} // namespace fuzzing
