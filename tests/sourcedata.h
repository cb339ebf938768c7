#pragma once

// The data the build draws the pictures from, read as the build reads it, for the
// tests of the pages, the drill and the radical tables.

#include "outlines.h"
#include "pages.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

// Unihan's lines "U+4E00<tab>FIELD<tab>VALUE" of one field, by character; empty
// where the file cannot be read.
inline QHash<QString, QString> unihanField(const QString &path, const QByteArray &field)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() == 3 && f[1] == field) {
            const char32_t code = f[0].mid(2).toUInt(nullptr, 16);
            values.insert(QString::fromUcs4(&code, 1), QString::fromLatin1(f[2]));
        }
    }
    return values;
}

// Our own outlines first, as the build draws with them, then the data set's.
inline tutor::assets::StrokeOutlines sourceOutlines()
{
    return tutor::assets::StrokeOutlines({QStringLiteral(TUTOR_OWN_OUTLINES_DIR), QStringLiteral(TUTOR_OUTLINES_DIR)});
}

// The lines of text a page shows: each text with what "then" adds to it.
inline QStringList linesOf(const tutor::assets::Page &page)
{
    QStringList lines;
    for (const tutor::assets::PageElement &e : page.elements) {
        if (e.kind == tutor::assets::PageElement::Text)
            lines << e.text;
        else if (e.kind == tutor::assets::PageElement::Then && !lines.isEmpty())
            lines.back() += e.text;
    }
    return lines;
}
