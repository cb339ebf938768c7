#include "outlines.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <string_view>

namespace tutor::assets {

namespace {

// The data set has no outline of 爲, but draws its 為 in the 爲 form.
QString outlineOf(const QString &character)
{
    return character == u"爲" ? QStringLiteral("為") : character;
}

} // namespace

namespace {

// Absolute M, L, Q, C and Z commands, numbers apart by spaces or commas; each
// point mapped as it is read.
std::optional<QPainterPath> parsePath(std::string_view d, const QTransform &map)
{
    QPainterPath path;
    const char *at = d.data();
    const char *const end = d.data() + d.size();
    const auto skip = [&] {
        while (at < end && (*at == ' ' || *at == ',' || *at == '\t' || *at == '\n' || *at == '\r'))
            ++at;
    };
    const auto number = [&](double &out) {
        skip();
        if (at < end && *at == '+')
            ++at;
        const auto [next, fault] = std::from_chars(at, end, out);
        if (fault != std::errc() || !std::isfinite(out))
            return false;
        at = next;
        return true;
    };
    const auto point = [&](QPointF &p) {
        double x = 0, y = 0;
        if (!number(x) || !number(y))
            return false;
        p = map.map(QPointF(x, y));
        return true;
    };
    char command = 0;
    for (skip(); at < end; skip()) {
        const char c = *at;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            command = c;
            ++at;
        } else if (command == 'Z' || command == 'z') {
            return std::nullopt; // numbers after a closed outline, with no command
        }
        QPointF a, b, p;
        switch (command) {
        case 'M':
            if (!point(a))
                return std::nullopt;
            path.moveTo(a);
            command = 'L'; // further pairs are lines
            break;
        case 'L':
            if (!point(a))
                return std::nullopt;
            path.lineTo(a);
            break;
        case 'Q':
            if (!point(a) || !point(b))
                return std::nullopt;
            path.quadTo(a, b);
            break;
        case 'C':
            if (!point(a) || !point(b) || !point(p))
                return std::nullopt;
            path.cubicTo(a, b, p);
            break;
        case 'Z':
        case 'z': path.closeSubpath(); break;
        default: return std::nullopt;
        }
    }
    return path;
}

// From the data set's box (y up, baseline at 900) to a unit box, y down.
const QTransform &toUnitBox()
{
    static const QTransform toUnit = QTransform(1, 0, 0, -1, 0, 900) * QTransform::fromScale(1 / 1024.0, 1 / 1024.0);
    return toUnit;
}

} // namespace

std::optional<QPainterPath> parseSvgPath(const QString &d)
{
    const QByteArray bytes = d.toUtf8();
    return parsePath(std::string_view(bytes.constData(), std::size_t(bytes.size())), QTransform());
}

StrokeOutlines::StrokeOutlines(QStringList folders)
    : m_folders(std::move(folders))
{}

StrokeOutlines StrokeOutlines::fromCompact(const QByteArray &text)
{
    StrokeOutlines outlines;
    outlines.m_compact = text;
    // Only where each line starts: a character's paths are read when it is first drawn.
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const qsizetype tab = text.indexOf('\t', at);
        if (tab > at && tab < end)
            outlines.m_lines.emplace(QString::fromUtf8(text.constData() + at, tab - at), tab + 1);
        at = end + 1;
    }
    return outlines;
}

std::optional<QStringList> StrokeOutlines::pathsOf(const QString &character) const
{
    for (const QString &folder : m_folders) {
        QFile file(QDir(folder).filePath(outlineOf(character) + u".json"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList paths;
        for (const QJsonValue &p : QJsonDocument::fromJson(file.readAll()).object().value(u"strokes").toArray())
            paths << p.toString();
        return paths;
    }
    return std::nullopt;
}

const std::optional<std::vector<QPainterPath>> &StrokeOutlines::strokes(const QString &character)
{
    const auto cached = m_cache.find(character);
    if (cached != m_cache.end())
        return cached->second;

    std::optional<std::vector<QPainterPath>> result;
    const auto read = [&](std::string_view paths) {
        std::vector<QPainterPath> strokes;
        for (std::size_t from = 0; from <= paths.size();) {
            std::size_t bar = paths.find('|', from);
            if (bar == std::string_view::npos)
                bar = paths.size();
            const auto path = parsePath(paths.substr(from, bar - from), toUnitBox());
            if (!path)
                return;
            strokes.push_back(*path);
            from = bar + 1;
        }
        if (!strokes.empty())
            result = std::move(strokes);
    };
    if (m_folders.isEmpty()) {
        // Read straight from the compact text: this is done at every drawing of
        // a picture, which keeps no outline once it is drawn.
        if (const auto line = m_lines.find(character); line != m_lines.end()) {
            qsizetype end = m_compact.indexOf('\n', line->second);
            if (end < 0)
                end = m_compact.size();
            read(std::string_view(m_compact.constData() + line->second, std::size_t(end - line->second)));
        }
    } else if (const std::optional<QStringList> paths = pathsOf(character)) {
        const QByteArray joined = paths->join(u'|').toUtf8();
        read(std::string_view(joined.constData(), std::size_t(joined.size())));
        if (result)
            m_used.emplace(character, *paths); // only the build tool writes them out again
    }
    return m_cache.emplace(character, std::move(result)).first->second;
}

QByteArray StrokeOutlines::compact() const
{
    QByteArray text;
    for (const auto &[character, paths] : m_used)
        text += character.toUtf8() + '\t' + paths.join(u'|').toUtf8() + '\n';
    return text;
}

} // namespace tutor::assets
