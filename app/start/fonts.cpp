/*
 * Makes the layout's font family draw Traditional Chinese. registerFontSubstitutes adds the usual
 * substitutes, then ensureTraditionalChinese probes the family with familyDraws. Where it fails,
 * chooseChineseFamily picks another family: known Traditional families first, then those the
 * database lists for Traditional Chinese, then any installed one. The chosen family is put ahead
 * of the family's substitutes. Every probe turns off Qt's glyph merging, so only a font's own
 * glyphs count; an empty result means nothing draws, and a warning is logged.
 */
#include "fonts.h"

#include "layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLoggingCategory>

namespace tutor {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "tutor.fonts")

} // namespace

// The layout's font first under its other names, then other Ming faces with the
// Traditional forms, then Traditional sans faces: the closer to the layout's look,
// the earlier.
const QStringList &knownTraditionalFamilies()
{
    static const QStringList families{
        QStringLiteral("PMingLiU"),
        QStringLiteral("MingLiU"),
        QStringLiteral("AR PL UMing TW"),
        QStringLiteral("AR PL UMing HK"),
        QStringLiteral("Noto Serif CJK TC"),
        QStringLiteral("Noto Serif TC"),
        QStringLiteral("Source Han Serif TC"),
        QStringLiteral("AR PL UKai TW"),
        QStringLiteral("Noto Sans CJK TC"),
        QStringLiteral("Noto Sans TC"),
        QStringLiteral("Source Han Sans TC"),
        QStringLiteral("WenQuanYi Zen Hei"),
    };
    return families;
}

namespace {

QString resolvedFamily(const QString &family)
{
    QFont font(family);
    // Without merging, the family reported is the one that substitution resolves to, not one that
    // Qt borrows glyphs from.
    font.setStyleStrategy(QFont::NoFontMerging);
    return QFontInfo(font).family();
}

} // namespace

bool familyDraws(const QString &family, QStringView text)
{
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    // Whole code points are checked, so a character outside the basic plane is not split into
    // surrogate halves.
    for (const char32_t ch : text.toUcs4())
        if (!metrics.inFontUcs4(ch))
            return false;
    return true;
}

QString chooseChineseFamily(const QString &wanted, const QStringList &installed, const QStringList &listedTraditional,
                            const std::function<bool(const QString &)> &draws)
{
    if (draws(wanted))
        return wanted;
    QStringList candidates;
    for (const QString &family : knownTraditionalFamilies())
        if (installed.contains(family, Qt::CaseInsensitive))
            candidates.append(family);
    candidates += listedTraditional;
    candidates += installed;
    // The lists overlap, so a family may be probed more than once; `wanted` is skipped because it
    // has already failed. For example, if PMingLiU is installed but fails and AR PL UMing TW
    // draws, AR PL UMing TW is returned.
    for (const QString &family : candidates)
        if (family != wanted && draws(family))
            return family;
    return {};
}

QString ensureTraditionalChinese(const QString &family)
{
    const auto draws = [](const QString &f) { return familyDraws(f, kTraditionalProbe); };
    // The usual case, decided without listing every installed family.
    if (draws(family))
        return resolvedFamily(family);
    const QString chosen = chooseChineseFamily(family, QFontDatabase::families(),
                                               QFontDatabase::families(QFontDatabase::TraditionalChinese), draws);
    if (chosen.isEmpty()) {
        qCWarning(lcFonts, "No installed font draws Traditional Chinese; captions will show empty boxes. "
                           "Install the Debian package fonts-arphic-uming.");
        return {};
    }
    if (chosen != family) {
        // In front of the usual substitutes, which are missing or cannot draw these characters.
        const QStringList usual = QFont::substitutes(family);
        // insertSubstitutions adds to the end of an existing list, so the list is rebuilt with the
        // chosen family first, ahead of the ones that failed.
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, QStringList{chosen} + usual);
        qCInfo(lcFonts, "\"%s\" cannot draw Traditional Chinese here; using \"%s\" instead", qUtf8Printable(family),
               qUtf8Printable(chosen));
    }
    return resolvedFamily(family);
}

QString registerFontSubstitutes()
{
    const QString family = toQString(kFontFamily);
    // These are registered before the probe, so where they are installed the layout's font
    // resolves to them first.
    QFont::insertSubstitutions(family, {QStringLiteral("PMingLiU"), QStringLiteral("AR PL UMing TW")});
    return ensureTraditionalChinese(family);
}

} // namespace tutor
