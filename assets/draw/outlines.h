#pragma once

#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tutor::assets {

// Stroke outlines of characters, one file per character (CHAR.json with a list
// of SVG paths, "strokes", in a 1024-unit box whose y axis points up from a
// baseline 900 units below the top), as the outline data set ships them, looked
// up in a list of folders, the first that has the character winning (our own
// outlines before the data set's).
//
// The program carries the outlines it draws with as one compact text instead: a
// line per character, the character, a tab, and its strokes' paths separated by
// "|". compact() writes that text for every character looked up so far.
class StrokeOutlines
{
public:
    explicit StrokeOutlines(QStringList folders);
    static StrokeOutlines fromCompact(const QByteArray &text);

    // The character's strokes in writing order, mapped to a 1 x 1 box with y
    // pointing down; nothing if the data set has no outline for it.
    const std::optional<std::vector<QPainterPath>> &strokes(const QString &character);

    // Lets go of the strokes read so far; references to them become invalid.
    void forget() { m_cache.clear(); }

    // Every character looked up so far that has an outline, as compact text
    // (outlines read from folders only).
    QByteArray compact() const;

private:
    StrokeOutlines() = default;
    // The paths of the character's file in the folders.
    std::optional<QStringList> pathsOf(const QString &character) const;

    QStringList m_folders;
    QByteArray m_compact;
    std::map<QString, qsizetype> m_lines; // where each character's line starts in m_compact
    std::map<QString, QStringList> m_used;
    std::map<QString, std::optional<std::vector<QPainterPath>>> m_cache;
};

// Reads an SVG path of absolute M, L, Q, C and Z commands.
std::optional<QPainterPath> parseSvgPath(const QString &d);

} // namespace tutor::assets
