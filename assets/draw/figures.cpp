#include "figures.h"

#include "device.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tutor::assets {

namespace {

const QColor kBrown(0x80, 0x40, 0x00);
const QColor kPurple(0x80, 0x00, 0x80);
const QColor kRed(0xFF, 0x00, 0x00);

// Lays items out from left to right, each a square of the row's height.
class Strip
{
public:
    Strip(QPainter &p, const QRectF &row)
        : m_p(p)
        , m_row(row)
        , m_x(row.left())
    {}

    QRectF next(double widthFactor = 1.0)
    {
        const double side = m_row.height();
        const QRectF box(m_x, m_row.top(), side * widthFactor, side);
        m_x += box.width() + 2;
        return box;
    }

    void plus()
    {
        const QRectF box = next(0.55);
        const QPointF c = box.center();
        const double r = box.width() * 0.4;
        m_p.setPen(QPen(kPurple, 1.3));
        m_p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
        m_p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    }

private:
    QPainter &m_p;
    QRectF m_row;
    double m_x;
};

// A character in one colour, or only the strokes listed.
void drawGlyph(QPainter &p, const QString &character, const QRectF &box, const QColor &ink, const ChartInputs &in,
               std::vector<int> only = {})
{
    const auto &strokes = in.outlines.strokes(character);
    if (!strokes)
        return;
    QTransform place;
    place.translate(box.left(), box.top());
    place.scale(box.width(), box.height());
    p.setPen(QPen(ink, 0.6));
    p.setBrush(ink);
    for (int i = 0; i < int(strokes->size()); ++i)
        if (only.empty() || std::find(only.begin(), only.end(), i) != only.end())
            p.drawPath(place.map((*strokes)[std::size_t(i)]));
}

void letter(QPainter &p, const QString &id, const QRectF &box, const QColor &ink, const ChartInputs &in)
{
    if (const TamloLetter *l = in.alphabet.letter(id))
        drawLetter(p, *l, box, ink);
}

void ring(QPainter &p, const QRectF &box, const QColor &ink)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
}

void arrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(from, to);
    const QLineF back(to, from);
    for (double turn : {25.0, -25.0}) {
        QLineF head = back;
        head.setLength(3);
        head.setAngle(back.angle() + turn);
        p.drawLine(head);
    }
}

// A-1 pulled apart at its open dot: its four arms, each keeping a half of the
// dot at its inner end, drawn as A-1 is drawn (the same weights and open dots as
// A-1 in a square of the box's height) and moved out from the middle into a box
// about one and a half times as wide as high.
void splitPlus(QPainter &p, const QRectF &box)
{
    struct Arm
    {
        QList<QPointF> line;
        QPointF dot;
        QPointF apart; // how far it moves out, in the letter's 20-unit design box
    };
    static const Arm arms[] = {
        {{{2, 10}, {9, 10}}, {9, 10}, {-5.5, 0}},
        {{{11, 10}, {18, 10}}, {11, 10}, {5.5, 0}},
        {{{10, 3.5}, {10, 8.5}}, {10, 8.5}, {0, -2}},
        {{{10, 11.5}, {10, 15.2}, {8, 16.5}}, {10, 11.5}, {0, 2}},
    };
    const double side = box.height();
    const double u = side / 20;
    const QPointF square(box.center().x() - side / 2, box.top());
    for (const Arm &arm : arms) {
        const TamloLetter letter{QStringLiteral("A-1"),
                                 u'A',
                                 1,
                                 QString(),
                                 {{LetterStroke::Line, arm.line, 0}, {LetterStroke::OpenDot, {arm.dot}, 0}}};
        drawLetter(p, letter, QRectF(square + arm.apart * u, QSizeF(side, side)), kBrown);
    }
}

} // namespace

void drawFigure(QPainter &p, QChar key, const QRectF &row, const ChartInputs &in)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Strip strip(p, row);
    switch (key.unicode()) {
    case u'A': {
        const QRectF first = strip.next();
        letter(p, QStringLiteral("A-1"), first, kBrown, in);
        // Two small purple plus signs above the arms.
        p.setPen(QPen(kPurple, atLeastDevicePixels(p, 0.9, 1), Qt::SolidLine, Qt::FlatCap));
        const double r = first.height() * 0.14;
        for (double fx : {0.22, 0.78}) {
            const QPointF c(first.left() + first.width() * fx, first.top() + first.height() * 0.22);
            p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
            p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
        }
        strip.plus();
        splitPlus(p, strip.next(1.45));
        strip.plus();
        // Narrower than square where they can be, to leave the split plus its room.
        const QRectF small = strip.next(0.9);
        drawGlyph(p, QStringLiteral("小"), small, kBrown, in);
        p.setPen(QPen(kPurple, 1.2));
        p.drawArc(QRectF(small.left() + small.width() * 0.25, small.top() + small.height() * 0.6, small.width() * 0.3,
                         small.height() * 0.35),
                  180 * 16, 180 * 16);
        strip.plus();
        drawGlyph(p, QStringLiteral("少"), strip.next(0.75), kBrown, in, {3});
        break;
    }
    case u'B': {
        const QRectF brush = strip.next();
        drawGlyph(p, QStringLiteral("聿"), brush, Qt::black, in);
        ring(p,
             QRectF(brush.left() + brush.width() * 0.12, brush.top() + brush.height() * 0.12, brush.width() * 0.76,
                    brush.height() * 0.45),
             kRed);
        arrow(p, QPointF(brush.right() + 1, brush.center().y()), QPointF(brush.right() + 9, brush.center().y()));
        strip.next(0.4);
        const QRectF sun = strip.next(0.8);
        letter(p, QStringLiteral("B-2"), sun.adjusted(2, 2, -2, -2), kRed, in);
        ring(p, sun, Qt::black);
        break;
    }
    case u'J':
    case u'L': {
        const QRectF whole = strip.next();
        drawGlyph(p, QStringLiteral("兆"), whole, kBrown, in);
        if (key == u'J') {
            strip.plus();
            const QRectF half = strip.next();
            drawGlyph(p, QStringLiteral("兆"), half, kBrown, in, {0, 1, 2});
            const QRectF detail = strip.next(0.8);
            letter(p, QStringLiteral("J-1"), detail.adjusted(2, 2, -2, -2), kBrown, in);
            ring(p, detail, Qt::black);
        } else {
            arrow(p, QPointF(whole.right() - 2, whole.center().y()), QPointF(whole.right() + 9, whole.center().y()));
            strip.next(0.4);
            const QRectF detail = strip.next(0.8);
            letter(p, QStringLiteral("L-1"), detail.adjusted(2, 2, -2, -2), kBrown, in);
            ring(p, detail, Qt::black);
        }
        break;
    }
    case u'M': {
        const QRectF marked = strip.next(0.8);
        letter(p, QStringLiteral("M-1"), marked, kBrown, in);
        p.setPen(QPen(kPurple, 1));
        p.drawLine(QPointF(marked.left() + 2, marked.top() + 2), QPointF(marked.left() + 5, marked.top() + 2));
        p.drawLine(QPointF(marked.right() - 5, marked.top() + 2), QPointF(marked.right() - 2, marked.top() + 2));
        strip.plus();
        letter(p, QStringLiteral("M-1"), strip.next(0.8), kBrown, in);
        strip.plus();
        const QRectF tail = strip.next(0.8);
        letter(p, QStringLiteral("M-1"), tail, kBrown, in);
        p.setPen(QPen(kBrown, 1.2));
        p.drawLine(QPointF(tail.right() - tail.width() * 0.2, tail.bottom() - tail.height() * 0.2),
                   QPointF(tail.right(), tail.bottom() - tail.height() * 0.35));
        strip.plus();
        drawGlyph(p, QStringLiteral("儿"), strip.next(0.8), kBrown, in);
        break;
    }
    default: break;
    }
    p.restore();
}

void drawBrushTamlo(QPainter &p, const QRectF &area, const DrawingFonts &)
{
    // Each stroke of the word as the brush's path: its width in the word's units
    // (an x-height is 1, y up from the baseline), then a start point and cubic
    // Bezier segments of three points each.
    struct BrushStroke
    {
        double width;
        std::vector<QPointF> path;
    };
    static const BrushStroke strokes[] = {
        // T: the bar, then the stem with its foot turned to the left
        {0.26, {{0.05, 1.3}, {0.45, 1.44}, {1.0, 1.37}, {1.5, 1.46}}},
        {0.3, {{0.9, 1.4}, {0.84, 0.9}, {0.74, 0.4}, {0.58, 0.06}, {0.52, -0.05}, {0.36, -0.04}, {0.24, 0.1}}},
        // a: the bowl, then the stem running out to the m
        {0.24, {{1.88, 0.82}, {1.62, 1.02}, {1.18, 0.72}, {1.2, 0.34}, {1.22, -0.02}, {1.62, -0.02}, {1.82, 0.36}}},
        {0.26, {{1.95, 0.95}, {1.88, 0.6}, {1.82, 0.2}, {1.92, 0.04}, {1.98, -0.03}, {2.1, 0.04}, {2.2, 0.22}}},
        // m: a leg and two arches, the last running out
        {0.24, {{2.28, 0.86}, {2.3, 0.55}, {2.3, 0.25}, {2.27, 0.0}}},
        {0.24, {{2.3, 0.58}, {2.4, 0.98}, {2.8, 0.98}, {2.8, 0.6}, {2.8, 0.3}, {2.78, 0.15}, {2.77, 0.0}}},
        {0.24, {{2.82, 0.6}, {2.92, 0.98}, {3.32, 0.98}, {3.32, 0.6}, {3.32, 0.3}, {3.3, 0.02}, {3.52, 0.12}}},
        // l
        {0.28, {{3.98, 1.55}, {3.82, 1.0}, {3.7, 0.5}, {3.7, 0.16}, {3.7, -0.02}, {3.86, -0.03}, {3.98, 0.1}}},
        // o, closed with a small flick to the right
        {0.24,
         {{4.5, 0.9},
          {4.14, 0.92},
          {3.98, 0.5},
          {4.08, 0.2},
          {4.18, -0.06},
          {4.64, -0.06},
          {4.7, 0.36},
          {4.74, 0.7},
          {4.6, 0.94},
          {4.4, 0.88},
          {4.56, 0.86},
          {4.76, 0.8},
          {4.92, 0.88}}},
    };
    constexpr double slant = 0.22; // across per unit up
    constexpr int samples = 14;    // per Bezier segment

    // The brush's centre lines, slanted, in the word's units.
    std::vector<std::vector<QPointF>> lines;
    QRectF bounds;
    for (const BrushStroke &s : strokes) {
        std::vector<QPointF> line;
        for (std::size_t k = 0; k + 3 < s.path.size(); k += 3)
            for (int i = k == 0 ? 0 : 1; i <= samples; ++i) {
                const double t = double(i) / samples, v = 1 - t;
                const QPointF b = v * v * v * s.path[k] + 3 * v * v * t * s.path[k + 1] +
                                  3 * v * t * t * s.path[k + 2] + t * t * t * s.path[k + 3];
                line.emplace_back(b.x() + slant * b.y(), -b.y());
            }
        for (QPointF point : line)
            bounds |= QRectF(point - QPointF(s.width / 2, s.width / 2), QSizeF(s.width, s.width));
        lines.push_back(std::move(line));
    }

    // The word as large as the area allows, at its left, centred up and down.
    const double scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    const QPointF origin(area.left() - bounds.left() * scale,
                         area.center().y() - (bounds.top() + bounds.height() / 2) * scale);
    // The thinnest a tapered end gets, in the word's units: a little under a device pixel.
    const double thinnest = 0.7 / (deviceScale(p) * scale);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x00, 0xFF));
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::vector<QPointF> &line = lines[n];
        std::vector<double> along(line.size(), 0.0);
        for (std::size_t i = 1; i < line.size(); ++i)
            along[i] = along[i - 1] + QLineF(line[i - 1], line[i]).length();
        // Pressed on at the start, full in the first part, lifted off to a point.
        const auto widthAt = [&](std::size_t i) {
            const double t = along[i] / along.back();
            const double press = t < 0.18 ? 0.7 + 0.3 * t / 0.18 : 1 - 0.75 * std::pow((t - 0.18) / 0.82, 1.6);
            return std::max(thinnest, strokes[n].width * press);
        };
        QPolygonF outline;
        std::vector<QPointF> right;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const QPointF tangent = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
            const double length = std::hypot(tangent.x(), tangent.y());
            const QPointF normal = length > 0 ? QPointF(-tangent.y(), tangent.x()) / length : QPointF(0, 1);
            const QPointF half = normal * widthAt(i) / 2;
            outline << origin + (line[i] + half) * scale;
            right.push_back(origin + (line[i] - half) * scale);
        }
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            outline << *it;
        // A round start where the brush came down, back round from the one side to the other.
        const QPointF start = origin + line.front() * scale;
        const QPointF across = (outline.front() - right.front()) / 2;
        const QPointF back(-across.y(), across.x());
        for (int i = 1; i < 8; ++i) {
            const double a = M_PI * i / 8;
            outline << start - across * std::cos(a) + back * std::sin(a);
        }
        QPainterPath shape;
        shape.setFillRule(Qt::WindingFill);
        shape.addPolygon(outline);
        shape.closeSubpath();
        p.drawPath(shape.simplified());
    }
    p.restore();
}

} // namespace tutor::assets
