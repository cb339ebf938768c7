#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QPainter;

namespace tutor::assets {

// The fonts every picture is drawn with, each loaded from a named file so that
// every machine draws the same pixels.
struct DrawingFonts
{
    // Loads the three font files; on a fault returns nothing and says which file.
    static std::optional<DrawingFonts> load(const QString &mingFile, const QString &sansFile,
                                            const QString &sansBoldFile, QString *error);
    // The same from fonts held in memory, which must outlive every use of the fonts.
    static std::optional<DrawingFonts> fromData(const QByteArray &ming, const QByteArray &sans,
                                                const QByteArray &sansBold, QString *error);

    QString ming; // Traditional Chinese, Ming style
    QString sans;
    QString sansBold;

    QFont mingFont(int pixels) const;
    // Small Chinese text in solid colour, every pixel on or off, as text on a
    // screen of few pixels reads best; smoothed where the painter's device gives
    // it enough pixels to be drawn smooth and still solid.
    QFont crispMingFont(int pixels, const QPainter &painter) const;
    QFont sansFont(int pixels, bool bold = false) const;
};

} // namespace tutor::assets
