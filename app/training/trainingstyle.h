#pragma once

// The look the training's screens share: light lettering on the banner's black,
// Chinese in the layout's face, Latin letters and figures in a sans face, and the
// letters of a code in a face that tells O from 0 and I from l and |.

#include "layout.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace tutor::trainingstyle {

inline const QColor kGround(0x12, 0x14, 0x18);
inline const QColor kText(0xEE, 0xEE, 0xEE);
inline const QColor kQuiet(0xA8, 0xAC, 0xB4);

inline QFont sans(qreal pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

inline QFont chinese(qreal pixels, bool bold = false)
{
    QFont f(toQString(kFontFamily));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

namespace detail {

// One character drawn large, black on white, and the box its ink takes.
struct Ink
{
    QImage image;
    QRect box;
};

inline Ink inkOf(const QString &family, bool bold, QChar c)
{
    QFont f(family);
    f.setPixelSize(64);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoFontMerging);
    Ink ink{QImage(96, 96, QImage::Format_Grayscale8), {}};
    ink.image.fill(255);
    QPainter p(&ink.image);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 96, 96), Qt::AlignCenter, QString(c));
    p.end();
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if (qGray(ink.image.pixel(x, y)) < 128)
                ink.box |= QRect(x, y, 1, 1);
    return ink;
}

inline int inkIn(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// How well the family tells the letters of a code from what they are taken for,
// regular and bold: 2 where the zero carries a dot or a slash (ink at its middle,
// where O has none) and I has serifs (its ink at least twice as wide as its stem);
// 1 where I has serifs and the zero is at least a tenth narrower than O; else 0.
inline int tellsCodesApart(const QString &family)
{
    int worst = 2;
    for (const bool bold : {false, true}) {
        const Ink o = inkOf(family, bold, u'O');
        const Ink zero = inkOf(family, bold, u'0');
        const Ink i = inkOf(family, bold, u'I');
        if (o.box.isEmpty() || zero.box.isEmpty() || i.box.isEmpty())
            return 0;
        auto middle = [](const QRect &box) {
            const int w = std::max(1, box.width() / 8);
            const int h = std::max(1, box.height() / 8);
            return QRect(box.center().x() - w, box.center().y() - h, 2 * w + 1, 2 * h + 1);
        };
        const int stem = inkIn(i.image, QRect(i.box.left(), i.box.center().y(), i.box.width(), 1));
        if (i.box.width() < 2 * stem)
            return 0;
        if (inkIn(o.image, middle(o.box)) == 0 && inkIn(zero.image, middle(zero.box)) > 0)
            continue;
        if (zero.box.width() * 10 > o.box.width() * 9)
            return 0;
        worst = 1;
    }
    return worst;
}

} // namespace detail

// The first of the families that tells the letters of a code apart best (as
// tellsCodesApart() judges), as the font database resolves it; empty if none does.
inline QString chooseCodeFamily(const QStringList &candidates)
{
    QString fair;
    for (const QString &family : candidates) {
        const int apart = detail::tellsCodesApart(family);
        if (apart == 2)
            return QFontInfo(QFont(family)).family();
        if (apart == 1 && fair.isEmpty())
            fair = QFontInfo(QFont(family)).family();
    }
    return fair;
}

// DejaVu Sans Mono (fonts-dejavu-core, which the tutor installs) has a slashed zero
// and a serifed I. Where it is missing: other monospaced faces known to have them,
// the system's fixed face and every installed monospaced face (where marked zeros
// are found), then serif faces, whose I has serifs and whose zero is narrow, as the
// Chinese face is chosen from those installed (fonts.h). Decided once, at the first
// exercise.
inline const QString &codeFamily()
{
    static const QString family = [] {
        const QStringList monospaced{QStringLiteral("DejaVu Sans Mono"),
                                     QStringLiteral("Bitstream Vera Sans Mono"),
                                     QStringLiteral("Noto Sans Mono"),
                                     QStringLiteral("Source Code Pro"),
                                     QStringLiteral("Hack"),
                                     QStringLiteral("Ubuntu Mono"),
                                     QStringLiteral("Liberation Mono"),
                                     QStringLiteral("Consolas"),
                                     QStringLiteral("Menlo")};
        const QStringList serif{QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif"),
                                QStringLiteral("Liberation Serif"), QStringLiteral("FreeSerif")};
        QStringList candidates;
        for (const QString &known : monospaced)
            if (QFontDatabase::hasFamily(known))
                candidates << known;
        candidates << QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        for (const QString &installed : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(installed) && !candidates.contains(installed))
                candidates << installed;
        for (const QString &known : serif)
            if (QFontDatabase::hasFamily(known))
                candidates << known;
        const QString chosen = chooseCodeFamily(candidates);
        return chosen.isEmpty() ? monospaced.front() : chosen;
    }();
    return family;
}

// The letters of a code: the typed keys, the right code, the keys on the key caps.
inline QFont code(qreal pixels, bool bold = false)
{
    QFont f(codeFamily());
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

} // namespace tutor::trainingstyle
