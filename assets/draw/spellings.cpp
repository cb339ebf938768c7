/*
 * Reads the spellings file into maps from shape names to Tamlo letters and from characters to the
 * shape names and letters they are spelled with, and matches a part's strokes against a
 * character's strokes. Parsing takes two passes: the first collects shape rows and spelling rows
 * in any order, and the second resolves each spelling's names to letters. findPart measures each
 * stroke once with strokeShape. It then tests runs of the character's strokes against the part
 * through sameLayout, which compares boxes after normalised has scaled each set to its own bounds.
 */
#include "spellings.h"

#include "alphabet.h"
#include "charts.h"
#include "outlines.h"

#include <QFile>
#include <QPolygonF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tutor::assets {

namespace {

// A stroke as the matching sees it: where it stands and how far it reaches, and
// the direction in which it runs where it is long rather than round.
struct StrokeShape
{
    QRectF box;
    double angle = 0;      // of its longest extent, radians in [0, pi)
    double elongation = 1; // how much longer than wide
};

// Takes the covariance of the fill polygon's points. Its two eigenvalues, half plus or minus root,
// are the variances along and across the main axis, so elongation is the ratio of their square
// roots. A horizontal bar has yy = 0 and xy = 0, which gives root = half, small clamped to 1e-12,
// a very large elongation and angle 0.
StrokeShape strokeShape(const QPainterPath &path)
{
    StrokeShape s;
    s.box = path.boundingRect();
    const QPolygonF points = path.toFillPolygon();
    // With fewer than three points the defaults stand; elongation 1 keeps direction out of
    // sameLayout's test.
    if (points.size() < 3)
        return s;
    QPointF mean;
    for (const QPointF &p : points)
        mean += p;
    mean /= double(points.size());
    double xx = 0, yy = 0, xy = 0;
    for (const QPointF &p : points) {
        const QPointF d = p - mean;
        xx += d.x() * d.x();
        yy += d.y() * d.y();
        xy += d.x() * d.y();
    }
    const double half = (xx + yy) / 2;
    const double root = std::sqrt(std::max(0.0, half * half - (xx * yy - xy * xy)));
    const double large = half + root, small = std::max(1e-12, half - root);
    s.elongation = std::sqrt(large / small);
    // Halving atan2 gives the axis in [-pi/2, pi/2]; adding pi and taking the remainder folds it
    // into [0, pi), since an axis and its reverse are one direction.
    s.angle = std::fmod(0.5 * std::atan2(2 * xy, xx - yy) + M_PI, M_PI);
    return s;
}

// The strokes' boxes within the box of them all, each side scaled to 0 ... 1; a
// side much shorter than the other is scaled as a quarter of it.
std::vector<QRectF> normalised(const std::vector<StrokeShape> &strokes)
{
    QRectF all;
    for (const StrokeShape &s : strokes)
        all = all.isNull() ? s.box : all.united(s.box);
    // The shorter side counts as at least a quarter of the longer, so a flat group is not
    // stretched to fill the square. A union 1.0 wide and 0.1 high gets h = 0.25, so its boxes span
    // 0 to 0.4 down. The 1e-6 floor keeps a point-sized union from dividing by zero.
    const double w = std::max({all.width(), all.height() / 4, 1e-6});
    const double h = std::max({all.height(), all.width() / 4, 1e-6});
    std::vector<QRectF> boxes;
    for (const StrokeShape &s : strokes)
        boxes.emplace_back((s.box.left() - all.left()) / w, (s.box.top() - all.top()) / h, s.box.width() / w,
                           s.box.height() / h);
    return boxes;
}

// b must have at least a's size, paired stroke by stroke in order. Each set is normalised to its
// own union, so the part and the chosen strokes compare by place within themselves, whatever their
// scale or position in the character.
bool sameLayout(const std::vector<StrokeShape> &a, const std::vector<StrokeShape> &b)
{
    const std::vector<QRectF> na = normalised(a), nb = normalised(b);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const QPointF d = na[i].center() - nb[i].center();
        if (std::abs(d.x()) > 0.24 || std::abs(d.y()) > 0.24)
            return false;
        if (std::abs(na[i].width() - nb[i].width()) > 0.4 || std::abs(na[i].height() - nb[i].height()) > 0.4)
            return false;
        // Direction counts only where both strokes are long and thin. The turn is folded so that
        // angles 0.1 and 3.0, which differ by 2.9, count as 0.24 apart and pass.
        if (a[i].elongation > 2.2 && b[i].elongation > 2.2) {
            double turn = std::abs(a[i].angle - b[i].angle);
            turn = std::min(turn, M_PI - turn);
            if (turn > 0.65)
                return false;
        }
    }
    return true;
}

} // namespace

bool oneCharacter(const QString &s)
{
    // A high surrogate is at least 0xD800, so the U+2000 test only rejects single code units.
    return (s.size() == 1 || (s.size() == 2 && s[0].isHighSurrogate())) && s[0].unicode() >= 0x2000;
}

QString place(const QString &file, int line)
{
    return file + u':' + QString::number(line) + u": ";
}

// Choices go from one unbroken run of all k strokes down to a first run of one. A second run
// starts at least one stroke after the first ends, and stroke numbers stay ascending, in the
// part's writing order. With k = 3 and n = 5, the first tries are {0,1,2}, {1,2,3}, {2,3,4}, then
// {0,1,3}. With k = 0, or more part strokes than the character has, there are no choices.
std::vector<std::vector<int>> findPart(const std::vector<QPainterPath> &part,
                                       const std::vector<QPainterPath> &character)
{
    std::vector<std::vector<int>> found;
    const int k = int(part.size()), n = int(character.size());
    if (k == 0 || k > n)
        return found;
    std::vector<StrokeShape> wanted, all;
    for (const QPainterPath &p : part)
        wanted.push_back(strokeShape(p));
    for (const QPainterPath &p : character)
        all.push_back(strokeShape(p));
    const auto tryStrokes = [&](std::vector<int> strokes) {
        std::vector<StrokeShape> chosen;
        for (int i : strokes)
            chosen.push_back(all[std::size_t(i)]);
        if (sameLayout(wanted, chosen) && std::find(found.begin(), found.end(), strokes) == found.end())
            found.push_back(std::move(strokes));
    };
    // A first run of `first` strokes from a, the rest in one run from b.
    for (int first = k; first >= 1; --first)
        for (int a = 0; a + first <= n; ++a) {
            std::vector<int> strokes;
            for (int i = 0; i < first; ++i)
                strokes.push_back(a + i);
            if (first == k) {
                tryStrokes(strokes);
                continue;
            }
            for (int b = a + first + 1; b + (k - first) <= n; ++b) {
                std::vector<int> both = strokes;
                for (int i = 0; i < k - first; ++i)
                    both.push_back(b + i);
                tryStrokes(both);
            }
        }
    return found;
}

std::optional<Spellings> Spellings::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + u": cannot be read";
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), path, error);
}

// Lines are split only on '\n' and words only on spaces; text after '#' is dropped and blank lines
// are skipped. The first fault ends parsing with error set to the file and the 1-based line.
std::optional<Spellings> Spellings::parse(const QString &text, const QString &fileName, QString *error)
{
    static const QRegularExpression letterId(QStringLiteral("^[A-Z]-[1-9]$"));
    Spellings spellings;
    spellings.m_file = fileName;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const auto fail = [&](const QString &what) {
            *error = place(fileName, int(n + 1)) + what;
            return std::nullopt;
        };
        const QString line = lines[n].section(u'#', 0, 0);
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // A shape row is "shape NAME LETTER" followed either by sources or by "reviewed:" and a
        // reason of at least one word.
        if (words.front() == u"shape") {
            if (words.size() < 4)
                return fail(QStringLiteral("a shape needs its name, its letter and where it is attested"));
            TamloShape shape;
            shape.name = words[1];
            shape.letter = words[2];
            shape.line = int(n + 1);
            if (!letterId.match(shape.letter).hasMatch())
                return fail(QStringLiteral("\"%1\" is not a Tamlo letter such as A-1").arg(shape.letter));
            if (words[3] == u"reviewed:") {
                shape.reviewed = words.mid(4).join(u' ');
                if (shape.reviewed.isEmpty())
                    return fail(QStringLiteral("%1: a reviewed shape needs its reason").arg(shape.name));
            } else {
                shape.sources = words.mid(3);
            }
            if (spellings.m_shapes.count(shape.name))
                return fail(QStringLiteral("the shape %1 is named twice").arg(shape.name));
            spellings.m_shapes.emplace(shape.name, shape);
            continue;
        }
        // Any other row is a spelling: one character that is not punctuation, then one to five
        // shape names.
        const QString character = words.takeFirst();
        if (!oneCharacter(character) || character[0].isPunct())
            return fail(QStringLiteral("\"%1\" is not one character").arg(character));
        if (words.isEmpty() || words.size() > 5)
            return fail(QStringLiteral("%1 is spelled with one to five shapes").arg(character));
        if (spellings.m_shapeNames.count(character))
            return fail(QStringLiteral("%1 is spelled twice").arg(character));
        spellings.m_shapeNames.emplace(character, words);
        spellings.m_lines.emplace(character, int(n + 1));
    }
    // The shapes may be named before or after the spellings that use them.
    for (const auto &[character, names] : spellings.m_shapeNames) {
        QStringList letters;
        for (const QString &name : names) {
            const auto shape = spellings.m_shapes.find(name);
            if (shape == spellings.m_shapes.end()) {
                *error = place(fileName, spellings.m_lines.at(character)) +
                         QStringLiteral("%1: there is no shape %2").arg(character, name);
                return std::nullopt;
            }
            letters << shape->second.letter;
        }
        spellings.m_letters.emplace(character, letters);
    }
    return spellings;
}

const QStringList *Spellings::letters(const QString &character) const
{
    const auto it = m_letters.find(character);
    return it == m_letters.end() ? nullptr : &it->second;
}

const QStringList *Spellings::shapes(const QString &character) const
{
    const auto it = m_shapeNames.find(character);
    return it == m_shapeNames.end() ? nullptr : &it->second;
}

QStringList Spellings::check(const Alphabet &alphabet) const
{
    QStringList faults;
    for (const auto &[name, shape] : m_shapes)
        if (!alphabet.letter(shape.letter))
            faults << place(m_file, shape.line) +
                          QStringLiteral("%1: there is no Tamlo letter %2").arg(name, shape.letter);
    return faults;
}


} // namespace tutor::assets
