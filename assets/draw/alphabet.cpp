/*
 * Reads the Tamlo letter file into an Alphabet and draws letters with a QPainter. parse reads line
 * by line. A "letter" line opens a new letter, and every following line adds strokes to the most
 * recent letter. Strokes come either from coordinates in the 20-unit design box or as a mirrored
 * copy of an earlier letter ("like"). The first fault ends parsing with a "file:line: what"
 * message. drawLetter scales design coordinates into the box, picks pen widths from the size the
 * device shows, and draws open dots last, and only where they stand far enough apart. While
 * recordDrawnLetters has set a list, each call is also appended to that list for the current
 * thread.
 */
#include "alphabet.h"

#include "device.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

namespace tutor::assets {

namespace {

// Coordinates run from 0 to this value, and mirroring reflects points across it.
constexpr double kDesignBox = 20.0;
// Far more than any letter has (18): a letter copied from one copied twice over, and
// so on, would otherwise double at every letter.
constexpr std::size_t kMostStrokes = 100;

// Appends every word from index `from` on as a number. It stops with false at the first word that
// is not a number or lies outside 0 to 20, which can leave `out` partly filled; callers then
// discard it.
bool readNumbers(const QStringList &words, qsizetype from, QList<double> &out)
{
    for (qsizetype i = from; i < words.size(); ++i) {
        bool ok = false;
        const double v = words[i].toDouble(&ok);
        if (!ok || v < 0 || v > kDesignBox)
            return false;
        out << v;
    }
    return true;
}

} // namespace

std::optional<Alphabet> Alphabet::load(const QString &path, QString *error)
{
    QFile file(path);
    // error is written through without a check, so callers must pass a valid pointer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + u": cannot be read";
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), path, error);
}

std::optional<Alphabet> Alphabet::parse(const QString &text, const QString &fileName, QString *error)
{
    // Compiled once for all calls. An id is one capital letter, a dash and a digit from 1 to 9, so
    // a key has at most nine letters.
    static const QRegularExpression idPattern(QStringLiteral("^([A-Z])-([1-9])$"));
    Alphabet alphabet;
    // A trailing '\r' left by CRLF text is removed by the trimmed() call below.
    const QStringList lines = text.split(u'\n');
    // Reports a one-based line number and returns the empty optional, so each fault site can
    // simply return fail(...).
    const auto fail = [&](qsizetype line, const QString &what) {
        *error = fileName + u':' + QString::number(line + 1) + u": " + what;
        return std::nullopt;
    };

    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Everything after '#' is a comment.
        const QString line = lines[n].section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        // The line is non-empty after trimming, so there is at least one word.
        const QString &verb = words.first();

        if (verb == u"letter") {
            if (words.size() != 3)
                return fail(n, QStringLiteral("a letter needs an id and a name"));
            const auto m = idPattern.match(words[1]);
            if (!m.hasMatch())
                return fail(n, QStringLiteral("\"%1\" is not a letter id such as A-1").arg(words[1]));
            // A name of "-" stands for no name and is stored as an empty string.
            TamloLetter letter{
                words[1], m.captured(1).at(0), m.captured(2).toInt(), words[2] == u"-" ? QString() : words[2], {}};
            if (!alphabet.m_letters.empty()) {
                const TamloLetter &last = alphabet.m_letters.back();
                // After A-2 only A-3, or number 1 of a later key, is accepted, and later keys may
                // skip letters (C-1 can follow A-2). This keeps lettersOf in number order and ids
                // unique.
                const bool next = (letter.key == last.key && letter.number == last.number + 1) ||
                                  (letter.key > last.key && letter.number == 1);
                if (!next)
                    return fail(n, QStringLiteral("%1 is out of order after %2").arg(letter.id, last.id));
            } else if (letter.number != 1) {
                // The first letter must be number 1, whatever its key.
                return fail(n, QStringLiteral("%1 is out of order").arg(letter.id));
            }
            alphabet.m_letters.push_back(std::move(letter));
            continue;
        }

        if (alphabet.m_letters.empty())
            return fail(n, QStringLiteral("\"%1\" before the first letter").arg(verb));
        // This reference stays valid until the next "letter" line, because only that line appends
        // to m_letters.
        TamloLetter &current = alphabet.m_letters.back();

        if (verb == u"like") {
            if (words.size() != 3 || (words[2] != u"flip" && words[2] != u"upend"))
                return fail(n, QStringLiteral("\"like\" needs a letter id and flip or upend"));
            // Only letters already parsed exist, so the source must stand above. Copying the
            // current letter into itself is refused.
            const TamloLetter *source = alphabet.letter(words[1]);
            if (!source || source == &current)
                return fail(n, QStringLiteral("\"%1\" is not a letter drawn above").arg(words[1]));
            // Checked before copying, because a copy of copies could otherwise grow the letter
            // without limit.
            if (current.strokes.size() + source->strokes.size() > kMostStrokes)
                return fail(n, QStringLiteral("%1 has more than %2 strokes").arg(current.id).arg(kMostStrokes));
            const bool flip = words[2] == u"flip";
            // Each stroke is copied, mirrored and appended; a Spot keeps its radius. Under flip,
            // (3, 5) becomes (17, 5); under upend it becomes (3, 15).
            for (LetterStroke stroke : source->strokes) {
                for (QPointF &p : stroke.points)
                    p = flip ? QPointF(kDesignBox - p.x(), p.y()) : QPointF(p.x(), kDesignBox - p.y());
                current.strokes.push_back(std::move(stroke));
            }
            continue;
        }

        // The numbers are checked before the verb, so a line with an unknown verb and bad numbers
        // reports the coordinates.
        QList<double> v;
        if (!readNumbers(words, 1, v))
            return fail(n, QStringLiteral("coordinates must be numbers from 0 to 20"));
        LetterStroke stroke{LetterStroke::Line, {}, 0};
        qsizetype wanted = -1; // exact count of numbers, or -1 for "pairs, at least two"
        if (verb == u"line") {
            stroke.kind = LetterStroke::Line;
        } else if (verb == u"loop") {
            stroke.kind = LetterStroke::Loop;
        } else if (verb == u"wide" || verb == u"hollow") {
            stroke.kind = verb == u"wide" ? LetterStroke::Wide : LetterStroke::Hollow;
            wanted = 4;
        } else if (verb == u"spot") {
            stroke.kind = LetterStroke::Spot;
            wanted = 3;
        } else if (verb == u"dot") {
            stroke.kind = LetterStroke::OpenDot;
            wanted = 2;
        } else {
            return fail(n, QStringLiteral("unknown stroke \"%1\"").arg(verb));
        }
        if (wanted >= 0 ? v.size() != wanted : (v.size() < 4 || v.size() % 2 != 0))
            return fail(n, QStringLiteral("wrong number of coordinates for \"%1\"").arg(verb));
        if (stroke.kind == LetterStroke::Spot) {
            stroke.points << QPointF(v[0], v[1]);
            stroke.radius = v[2];
        } else {
            for (qsizetype i = 0; i + 1 < v.size(); i += 2)
                stroke.points << QPointF(v[i], v[i + 1]);
        }
        // Checked before appending, so no letter ever holds more than kMostStrokes strokes.
        if (current.strokes.size() == kMostStrokes)
            return fail(n, QStringLiteral("%1 has more than %2 strokes").arg(current.id).arg(kMostStrokes));
        current.strokes.push_back(std::move(stroke));
    }

    // Runs after the whole file is read, so this message carries no line number.
    for (const TamloLetter &l : alphabet.m_letters)
        if (l.strokes.empty()) {
            *error = fileName + u": " + l.id + u" has no strokes";
            return std::nullopt;
        }
    return alphabet;
}

// A linear scan returning the first letter with that id, or nullptr when there is none.
const TamloLetter *Alphabet::letter(QStringView id) const
{
    for (const TamloLetter &l : m_letters)
        if (l.id == id)
            return &l;
    return nullptr;
}

// File order, which parse keeps in number order within a key.
std::vector<const TamloLetter *> Alphabet::lettersOf(QChar key) const
{
    std::vector<const TamloLetter *> out;
    for (const TamloLetter &l : m_letters)
        if (l.key == key)
            out.push_back(&l);
    return out;
}

namespace {
// One recorder per thread, so recording on one thread never collects letters drawn on another.
thread_local std::vector<DrawnLetter> *t_recorder = nullptr;
} // namespace

void recordDrawnLetters(std::vector<DrawnLetter> *into)
{
    t_recorder = into;
}

void drawLetter(QPainter &painter, const TamloLetter &letter, const QRectF &box, const QColor &ink)
{
    if (t_recorder) {
        // The recorded scales are the lengths of the transformed unit axes. They are 2 for a plain
        // 2x scale and stay 1 under a pure rotation.
        const QTransform t = painter.deviceTransform();
        t_recorder->push_back(
            {letter, box, std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()), ink, t.mapRect(box)});
    }
    // Uses the width alone, so the box is expected to be square. For example, a box 40 wide gives
    // 2 units per design unit.
    const double scale = box.width() / kDesignBox;
    // The box as the device shows it decides the weights: two pixels at key-cap
    // size (18), one at the corner letters' size (9), lighter than a ninth of the
    // box when large, never under one device pixel.
    const double device = deviceScale(painter);
    const double shown = box.width() * device;
    // Computed in device pixels, then divided back to painter units. At 18 device pixels shown,
    // min(2, 2.625) gives 2; at 9, min(1, 2.06) gives 1; at 90, min(10, 7.125) gives 7.125.
    // Anything under 1 is raised to 1.
    const double pen = std::max(1.0, std::min(shown / 9.0, 1.5 + shown / 16.0)) / device;
    const auto at = [&](QPointF p) { return box.topLeft() + p * scale; };

    // save/restore keeps the pens, brushes and antialiasing set here from reaching the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const LetterStroke &s : letter.strokes) {
        QPolygonF points;
        for (QPointF p : s.points)
            points << at(p);
        switch (s.kind) {
        case LetterStroke::Line:
        case LetterStroke::Loop:
            painter.setPen(QPen(ink, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            if (s.kind == LetterStroke::Loop)
                painter.drawPolygon(points);
            else
                painter.drawPolyline(points);
            break;
        case LetterStroke::Wide:
        case LetterStroke::Hollow:
            // Only the first two points are drawn, at three times the pen width with flat ends.
            painter.setPen(QPen(ink, pen * 3, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(points[0], points[1]);
            if (s.kind == LetterStroke::Hollow) {
                // Hollow is a wide stroke with a thin white line inside it, pulled in by 12% at
                // each end so that the ink closes both ends. On a 10-unit stroke the white stops
                // 1.2 units short of each end.
                painter.setPen(QPen(Qt::white, std::max(1.0 / device, pen * 0.6), Qt::SolidLine, Qt::FlatCap));
                const QPointF inset = (points[1] - points[0]) * 0.12;
                painter.drawLine(points[0] + inset, points[1] - inset);
            }
            break;
        case LetterStroke::Spot:
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            // The radius is scaled like the coordinates, so a design radius of 2 in a 40-wide box
            // draws 4.
            painter.drawEllipse(points[0], s.radius * scale, s.radius * scale);
            break;
        case LetterStroke::OpenDot: break; // drawn last, over every stroke
        }
    }
    // Open dots: white squares outlined in black. Where two of them would stand
    // closer than about a dot and a half apart (every letter at a key's corner
    // size, a grid of dots such as 日's until it is drawn large), they would fill
    // the gaps between the strokes and turn the letter into a smudge: there the
    // letter shows its strokes only.
    const double side = std::max(3.0 / device, pen * 1.4);
    // With fewer than two open dots, closest stays at 20 and only the size tests decide.
    double closest = kDesignBox;
    for (std::size_t i = 0; i < letter.strokes.size(); ++i)
        for (std::size_t j = i + 1; j < letter.strokes.size(); ++j)
            if (letter.strokes[i].kind == LetterStroke::OpenDot && letter.strokes[j].kind == LetterStroke::OpenDot) {
                const QPointF d = letter.strokes[i].points[0] - letter.strokes[j].points[0];
                closest = std::min(closest, std::hypot(d.x(), d.y()));
            }
    // For example, at 18 device pixels and device scale 1, side is 3 and scale 0.9. Two dots 5
    // units apart lie 4.5 apart, which is under 4.8, so no dots are drawn. Below 12 device pixels,
    // dots are never drawn.
    if (shown >= 12 && closest * scale >= side * 1.6) {
        painter.setPen(QPen(Qt::black, std::max(1.0 / device, pen / 2.5)));
        painter.setBrush(Qt::white);
        for (const LetterStroke &s : letter.strokes)
            if (s.kind == LetterStroke::OpenDot)
                painter.drawRect(QRectF(at(s.points[0]) - QPointF(side / 2, side / 2), QSizeF(side, side)));
    }
    painter.restore();
}

} // namespace tutor::assets
