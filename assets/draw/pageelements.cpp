// Draws a page's elements, in the order its file gives them.

#include "pages.h"

#include "device.h"
#include "keycaps.h"
#include "pagetables.h"
#include "text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRawFont>

#include <cmath>

namespace tutor::assets {

namespace {

using Kind = PageElement::Kind;

// A piece of text at its place: upright along a baseline, or turned a quarter to
// the right, as Latin words stand in a vertical line of Chinese.
struct Run
{
    QString text;
    QPointF baseline; // where it starts
    double advance = 0;
    bool turned = false;
    bool latin = false; // set in the sans face
};

// Letters of Latin words; spaces and everything else break them.
bool latin(QChar c)
{
    return c.unicode() < 0x2000 && !c.isSpace();
}

// Text set in the sans face inside Chinese text: Latin letters, digits and the
// spaces between them; not the curly quotes and dashes that the Ming face sets
// in the Chinese manner.
bool latinScript(QChar c)
{
    return c.unicode() < 0x2000;
}

// Splits text into pieces that may not be broken: Latin words, and single other
// characters, each with the punctuation that may not start a line.
QStringList breakable(const QString &text)
{
    static const QString noStart = QStringLiteral("，。、：；！？）」』”’,.:;!?)");
    QStringList pieces;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype j = i + 1;
        if (latin(text[i]))
            while (j < text.size() && latin(text[j]))
                ++j;
        while (j < text.size() && noStart.contains(text[j]))
            ++j;
        pieces << text.mid(i, j - i);
        i = j;
    }
    return pieces;
}

// Qt loads the outlines of large and outlined text at the font's design size from
// a FreeType face that every size of the font shares, and those outlines come out
// a fraction of a pixel different after the face was last set to a stretched size
// (as text on a stretched picture sets it) than after a plain one. Setting the face
// to a plain size first, through a fresh engine that has nothing cached and so must
// set it, gives the same outlines whatever was drawn before: a picture comes out the
// same in whatever order the pictures are drawn.
// Glyphs larger than this many device pixels the font engine does not keep in its
// cache (as Qt's raster engine decides).
constexpr double kLargestCachedGlyph = 64;

void settle(const QFont &font)
{
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(17); // a size of its own: a new engine with an empty cache
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("0"));
    if (!glyphs.isEmpty())
        raw.alphaMapForGlyph(glyphs.front(), QRawFont::PixelAntialiasing);
}

class PagePainter
{
public:
    PagePainter(QPainter &p, const PageBook &book, const PageInputs &in, int depth)
        : m_p(p)
        , m_book(book)
        , m_in(in)
        , m_depth(depth)
    {}

    void paint(const Page &page)
    {
        m_ground = page.ground;
        m_p.fillRect(QRectF(QPointF(0, 0), QSizeF(page.size)), page.ground);
        for (const PageElement &e : page.elements) {
            m_p.save();
            m_p.setRenderHint(QPainter::Antialiasing);
            m_p.setRenderHint(QPainter::TextAntialiasing);
            element(e);
            m_p.restore();
        }
    }

private:
    void element(const PageElement &e)
    {
        switch (e.kind) {
        case Kind::Text:
        case Kind::Then: text(e); break;
        case Kind::Letter:
            if (const TamloLetter *letter = m_in.alphabet.letter(e.name))
                drawLetter(m_p, e.bare ? withoutOpenDots(*letter) : *letter, e.box, e.colour);
            break;
        case Kind::Key: key(e.name.at(0), e.box, e.plain, true); break;
        case Kind::Keyboard: keyboard(e); break;
        case Kind::Character: character(e); break;
        case Kind::Line: {
            QPainterPath path(e.points.front());
            if (e.curved && e.points.size() == 3)
                path.quadTo(e.points[1], e.points[2]);
            else if (e.curved && e.points.size() == 4)
                path.cubicTo(e.points[1], e.points[2], e.points[3]);
            else
                for (std::size_t i = 1; i < e.points.size(); ++i)
                    path.lineTo(e.points[i]);
            line(e, path);
            break;
        }
        case Kind::Arc: {
            const QPointF c = e.points.front();
            const QRectF r(c.x() - e.radius, c.y() - e.radius, 2 * e.radius, 2 * e.radius);
            QPainterPath path;
            path.arcMoveTo(r, e.from);
            path.arcTo(r, e.from, e.span);
            line(e, path);
            break;
        }
        case Kind::Box: {
            QPainterPath path;
            path.addRoundedRect(e.box, e.radius, e.radius);
            shape(e, path);
            label(e);
            break;
        }
        case Kind::Circle:
        case Kind::Ellipse: {
            QPainterPath path;
            path.addEllipse(e.box);
            shape(e, path);
            label(e);
            break;
        }
        case Kind::Polygon: {
            QPainterPath path;
            path.addPolygon(QPolygonF(QList<QPointF>(e.points.begin(), e.points.end())));
            path.closeSubpath();
            shape(e, path);
            break;
        }
        case Kind::Path:
            if (const auto path = parseSvgPath(e.name))
                shape(e, *path);
            break;
        case Kind::Burst: burst(e); break;
        case Kind::Table: table(e); break;
        case Kind::Show: show(e); break;
        case Kind::Spell: spell(e); break;
        case Kind::Fragment: paintChartFragment(m_p, e, m_book.charts(), m_in); break;
        case Kind::Radicals: paintRadicalTable(m_p, e, m_book.radicals(), m_in); break;
        }
    }

    static TamloLetter withoutOpenDots(TamloLetter letter)
    {
        std::erase_if(letter.strokes, [](const LetterStroke &s) { return s.kind == LetterStroke::OpenDot; });
        return letter;
    }

    // Characters each in a thin box, followed by the Tamlo letters that spell them;
    // punctuation takes its place in the line, without a box or letters.
    void spell(const PageElement &e)
    {
        const double size = e.box.width();
        const double letterSize = e.letterSize > 0 ? e.letterSize : size * 0.55;
        const double inset = size * 0.08;
        double x = e.box.left();
        for (const QString &c : spelledCharacters(e.name)) {
            const QRectF box(x, e.box.top(), size, size);
            if (!(c.size() == 1 && c.front().isPunct())) {
                m_p.setPen(
                    QPen(e.frame, penWidth(std::max(0.6, size / 30)), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                m_p.setBrush(Qt::NoBrush);
                m_p.drawRect(box);
            }
            // Set in the Ming face, in the form that the phrase is written in.
            PageElement ink = e;
            ink.kind = Kind::Text;
            ink.size = int(std::lround(size - 2 * inset));
            ink.font = PageElement::Font::Ming;
            draw(ink, centred(ink, c, box));
            double end = box.right();
            if (const QStringList *letters = m_book.spellings().letters(c)) {
                end += letterSize * 0.25;
                for (const QString &id : *letters) {
                    if (const TamloLetter *letter = m_in.alphabet.letter(id))
                        drawLetter(m_p, *letter, QRectF(end, box.center().y() - letterSize / 2, letterSize, letterSize),
                                   e.colour);
                    end += letterSize * 1.15;
                }
            }
            x = e.pitch > 0 ? x + e.pitch : end + size * 0.3;
        }
    }

    double penWidth(double units) const { return atLeastDevicePixels(m_p, units, 1.0); }

    QBrush brushOf(const PageFill &fill, const QRectF &bounds) const
    {
        switch (fill.kind) {
        case PageFill::None: return Qt::NoBrush;
        case PageFill::Solid: return fill.from;
        case PageFill::Down:
        case PageFill::Across: {
            QLinearGradient g(bounds.topLeft(), fill.kind == PageFill::Down ? bounds.bottomLeft() : bounds.topRight());
            g.setColorAt(0, fill.from);
            g.setColorAt(1, fill.to);
            return g;
        }
        case PageFill::Radial: {
            QRadialGradient g(bounds.center(), std::max(bounds.width(), bounds.height()) / 2);
            g.setColorAt(0, fill.from);
            g.setColorAt(1, fill.to);
            return g;
        }
        }
        return Qt::NoBrush;
    }

    void shape(const PageElement &e, const QPainterPath &path)
    {
        m_p.setBrush(brushOf(e.fill, path.boundingRect()));
        if (e.outlined)
            m_p.setPen(QPen(e.colour, penWidth(e.width), e.dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        else
            m_p.setPen(Qt::NoPen);
        m_p.drawPath(path);
    }

    // A box's or circle's text, in the middle of it.
    void label(const PageElement &e)
    {
        if (e.text.isEmpty())
            return;
        PageElement ink = e;
        ink.colour = e.labelColour;
        ink.fill = {};
        ink.outline = QColor();
        ink.shadow = QColor();
        ink.strike = QColor();
        draw(ink, centred(ink, e.text, e.box));
    }

    // A line, curve or arc, its ends cut back where an arrowhead stands.
    void line(const PageElement &e, const QPainterPath &path)
    {
        QPolygonF points;
        for (const QPolygonF &part : path.toSubpathPolygons())
            points << part;
        if (points.size() < 2)
            return;
        const double width = penWidth(e.width);
        const double head = e.head > 0 ? e.head : std::max(7.0, width * 4);
        const bool atStart = e.arrow == PageElement::Arrow::Start || e.arrow == PageElement::Arrow::Both;
        const bool atEnd = e.arrow == PageElement::Arrow::End || e.arrow == PageElement::Arrow::Both;
        // Each head points along the line's last stretch of its own length.
        const auto direction = [&](const QPolygonF &line) {
            const QPointF tip = line.back();
            for (qsizetype i = line.size() - 2; i >= 0; --i)
                if (QLineF(line[i], tip).length() >= head || i == 0)
                    return QLineF(line[i], tip);
            return QLineF(line.front(), tip);
        };
        QPolygonF reversed(points.rbegin(), points.rend());
        const QLineF endDirection = direction(points), startDirection = direction(reversed);
        if (atEnd)
            points = cutBack(points, head * 0.7);
        if (atStart) {
            reversed = QPolygonF(points.rbegin(), points.rend());
            reversed = cutBack(reversed, head * 0.7);
            points = QPolygonF(reversed.rbegin(), reversed.rend());
        }
        m_p.setBrush(Qt::NoBrush);
        m_p.setPen(QPen(e.colour, width, e.dashed ? Qt::DashLine : Qt::SolidLine,
                        e.arrow == PageElement::Arrow::None ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin));
        m_p.drawPolyline(points);
        if (atEnd)
            arrowhead(endDirection, head, e.colour);
        if (atStart)
            arrowhead(startDirection, head, e.colour);
    }

    static QPolygonF cutBack(QPolygonF line, double length)
    {
        while (line.size() > 1) {
            const QLineF last(line[line.size() - 2], line.back());
            if (last.length() > length) {
                line.back() = last.pointAt(1 - length / last.length());
                break;
            }
            length -= last.length();
            line.removeLast();
        }
        return line;
    }

    void arrowhead(const QLineF &along, double length, const QColor &colour)
    {
        if (along.length() <= 0)
            return;
        const QPointF tip = along.p2();
        const QPointF unit = (along.p2() - along.p1()) / along.length();
        const QPointF across(-unit.y(), unit.x());
        const QPointF base = tip - unit * length;
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(colour);
        m_p.drawPolygon(
            QPolygonF{tip, base + across * length * 0.42, base - unit * length * -0.15, base - across * length * 0.42});
    }

    void burst(const PageElement &e)
    {
        // Spikes reach out unevenly, each by its own fixed share, the same on every drawing.
        const auto share = [](int i) {
            const double x = std::sin(double(i) * 12.9898 + 78.233) * 43758.5453;
            return x - std::floor(x);
        };
        const QPointF c = e.box.center();
        const double outer = e.box.width() / 2;
        QPolygonF star;
        for (int i = 0; i < 2 * e.count; ++i) {
            const double angle = (e.rotate + i * 180.0 / e.count) * M_PI / 180;
            const double r = i % 2 == 0 ? outer * (1 - e.jag * share(i)) : outer * e.inner;
            star << c + QPointF(std::cos(angle), -std::sin(angle)) * r;
        }
        QPainterPath path;
        path.addPolygon(star);
        path.closeSubpath();
        PageElement filled = e;
        shape(filled, path);
    }

    void table(const PageElement &e)
    {
        if (e.fill.kind != PageFill::None)
            m_p.fillRect(QRectF(e.box.topLeft(), QSizeF(e.box.width(), e.rows.front())), brushOf(e.fill, e.box));
        m_p.setPen(QPen(e.colour, penWidth(e.width)));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(e.box);
        double x = e.box.left();
        for (std::size_t c = 0; c + 1 < e.columns.size(); ++c) {
            x += e.columns[c];
            m_p.drawLine(QPointF(x, e.box.top()), QPointF(x, e.box.bottom()));
        }
        double y = e.box.top();
        for (std::size_t r = 0; r + 1 < e.rows.size(); ++r) {
            y += e.rows[r];
            m_p.drawLine(QPointF(e.box.left(), y), QPointF(e.box.right(), y));
        }
    }

    void show(const PageElement &e)
    {
        const Page *page = m_book.page(e.name);
        if (!page || m_depth > 4)
            return;
        const QRectF own(QPointF(0, 0), QSizeF(page->size));
        QTransform into;
        const QPolygonF corners{own.topLeft(), own.topRight(), own.bottomRight(), own.bottomLeft()};
        if (!QTransform::quadToQuad(corners, QPolygonF{e.points[0], e.points[1], e.points[2], e.points[3]}, into))
            return;
        // Drawn square to the device at the size it comes out, then set in its
        // place: text and curves under a perspective would each be filled as
        // paths, several times slower, for a page this small.
        const QTransform toDevice = into * m_p.deviceTransform();
        const QRectF extent = toDevice.mapRect(own);
        const QSize pixels(std::max(1, int(std::ceil(extent.width()))), std::max(1, int(std::ceil(extent.height()))));
        const QImage image = m_book.shownPage(*page, pixels, [&](QPainter &flat) {
            flat.setRenderHints(m_p.renderHints());
            flat.scale(double(pixels.width()) / own.width(), double(pixels.height()) / own.height());
            PagePainter(flat, m_book, m_in, m_depth + 1).paint(*page);
        });
        m_p.setTransform(QTransform::fromScale(own.width() / pixels.width(), own.height() / pixels.height()) * into,
                         true);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_p.drawImage(QPointF(0, 0), image);
    }

    // A key cap as the letter keys draw it, stretched into the box; the black
    // ground round its rounded corners is the page's own.
    void key(QChar k, const QRectF &box, bool plain, bool cutOut)
    {
        static const Alphabet none;
        m_p.save();
        m_p.translate(box.topLeft());
        m_p.scale(box.width() / 50, box.height() / 65);
        // A cap of its own on a page teaches its letters: its corner letters, or
        // the Latin letter of a cap without them, are drawn larger than on the
        // letter keys; the miniature keyboard's caps are the keys'.
        paintKeyCap(m_p, k, plain ? none : m_in.alphabet, m_in.fonts, cutOut ? 12 : 9, cutOut && plain ? 21 : 15);
        if (plain) {
            // Alone on the cap, the main letter takes the room of the corner letters.
            const auto letters = m_in.alphabet.lettersOf(k);
            if (!letters.empty())
                drawLetter(m_p, *letters.front(), QRectF(14, 9, 26, 26), Qt::black);
        }
        if (cutOut) {
            QPainterPath corners;
            corners.addRect(QRectF(0, 0, 50, 65));
            QPainterPath cap;
            cap.addRoundedRect(QRectF(1, 1, 48, 63), 6.5, 6.5);
            m_p.setPen(Qt::NoPen);
            m_p.setBrush(m_ground);
            m_p.drawPath(corners.subtracted(cap));
        }
        m_p.restore();
    }

    void keyboard(const PageElement &e)
    {
        const double pitch = e.box.width() / 10;
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(Qt::black);
        m_p.drawRoundedRect(e.box.adjusted(-pitch * 0.12, -pitch * 0.12, pitch * 0.12, pitch * 0.12), pitch * 0.2,
                            pitch * 0.2);
        for (const auto &[k, box] : keyboardKeys(e.box))
            key(k, box, e.plain, false);
    }

    void character(const PageElement &e)
    {
        const auto &strokes = m_in.outlines.strokes(e.name);
        if (!strokes) {
            PageElement ink = e;
            ink.size = int(e.box.height());
            ink.font = PageElement::Font::Ming;
            draw(ink, centred(ink, e.name, e.box));
            return;
        }
        QTransform place;
        place.translate(e.box.left(), e.box.top());
        place.scale(e.box.width(), e.box.height());
        // The outlines are slender; thickened as a hairline round each would,
        // they keep small characters legible. A few strokes marked in their own
        // colour are thickened more and drawn last, over the rest, so that one
        // short stroke inside a busy character still shows: half of 2.5
        // hairlines on every side in small characters, less in large ones, whose
        // marks show by their size. A character marked whole stays as it is.
        const double hairline = std::min(0.6, e.box.width() / 24) * deviceScale(m_p);
        const int count = int(strokes->size());
        std::vector<QColor> colours(std::size_t(count), e.colour);
        int marks = 0;
        for (int i = 0; i < count; ++i) {
            for (const StrokeColour &s : e.strokeColours)
                if (std::find(s.strokes.begin(), s.strokes.end(), i) != s.strokes.end())
                    colours[std::size_t(i)] = s.colour;
            marks += colours[std::size_t(i)] != e.colour;
        }
        const bool few = marks > 0 && marks <= std::max(2, count / 4);
        const double h = hairline * std::clamp(40 / (e.box.width() * deviceScale(m_p)), 0.5, 1.25);
        for (const bool marked : {false, true})
            for (int i = 0; i < count; ++i) {
                if ((colours[std::size_t(i)] != e.colour) != marked)
                    continue;
                m_p.setBrush(colours[std::size_t(i)]);
                const QPainterPath &stroke = (*strokes)[std::size_t(i)];
                if (marked && few)
                    fillCopies(m_p, stroke, place, {QPointF(-h, -h), QPointF(h, -h), QPointF(-h, h), QPointF(h, h)});
                else
                    fillThickened(m_p, stroke, place, hairline);
            }
    }

    // Latin words in Chinese text are set in the sans face, a little smaller.
    int latinSize(const PageElement &e) const
    {
        return e.font == PageElement::Font::Ming ? std::max(4, int(std::lround(e.size * 0.9))) : e.size;
    }

    // The font a run is laid out with: the same at every size the page is drawn
    // at, so that lines break in the same places in the catalogue and on the screen.
    QFont layoutFont(const PageElement &e, bool latinRun) const
    {
        if (latinRun || e.font == PageElement::Font::Sans)
            return sans(e);
        return m_in.fonts.mingFont(e.size);
    }

    QFont sans(const PageElement &e) const
    {
        QFont font = m_in.fonts.sansFont(latinSize(e), e.bold);
        // The bold face may share its family's name with the regular one.
        if (e.bold)
            font.setWeight(QFont::Bold);
        return font;
    }

    // The font a run is drawn with.
    QFont drawingFont(const PageElement &e, bool latinRun) const
    {
        if (latinRun || e.font == PageElement::Font::Sans)
            return sans(e);
        return m_in.fonts.crispMingFont(e.size, m_p);
    }

    // The text cut where it changes between Latin and Chinese.
    static QStringList scripts(const QString &text)
    {
        QStringList parts;
        for (qsizetype i = 0; i < text.size();) {
            qsizetype j = i + 1;
            while (j < text.size() && latinScript(text[j]) == latinScript(text[i]))
                ++j;
            parts << text.mid(i, j - i);
            i = j;
        }
        return parts;
    }

    double advanceOf(const PageElement &e, const QString &text) const
    {
        double advance = 0;
        for (const QString &part : scripts(text))
            advance += QFontMetricsF(layoutFont(e, latinScript(part.front()))).horizontalAdvance(part);
        return advance;
    }

    // A line of text from its start on the baseline, a run for each script.
    void place(const PageElement &e, const QString &line, QPointF at, std::vector<Run> &runs) const
    {
        for (const QString &part : scripts(line)) {
            const bool isLatin = latinScript(part.front());
            const double advance = QFontMetricsF(layoutFont(e, isLatin)).horizontalAdvance(part);
            runs.push_back({part, at, advance, false, isLatin});
            at.rx() += advance;
        }
    }

    // Runs that stand in the middle of a box: labels, and characters without an outline.
    std::vector<Run> centred(const PageElement &e, const QString &text, const QRectF &box) const
    {
        const QFontMetricsF metrics(layoutFont(e, false));
        std::vector<Run> runs;
        place(e, text,
              QPointF(box.center().x() - advanceOf(e, text) / 2,
                      box.center().y() + (metrics.ascent() - metrics.descent()) / 2),
              runs);
        return runs;
    }

    void text(const PageElement &e)
    {
        std::vector<Run> runs;
        if (e.kind == Kind::Then)
            place(e, e.text, m_textEnd, runs);
        else if (e.vertical)
            runs = vertical(e);
        else
            runs = horizontal(e);
        if (runs.empty())
            return;
        const Run &last = runs.back();
        m_textEnd = last.turned ? last.baseline : last.baseline + QPointF(last.advance, 0);
        draw(e, runs);
    }

    std::vector<Run> horizontal(const PageElement &e) const
    {
        QStringList lines;
        for (const QString &paragraph : e.text.split(u'\n')) {
            if (e.wrap <= 0) {
                lines << paragraph;
                continue;
            }
            QString current;
            for (const QString &piece : breakable(paragraph)) {
                if (!current.isEmpty() && advanceOf(e, current + piece) > e.wrap) {
                    lines << current;
                    current = piece.trimmed();
                } else {
                    current += piece;
                }
            }
            lines << current;
        }
        const QFontMetricsF metrics(layoutFont(e, false));
        const double leading = e.leading > 0 ? e.leading : e.size * 1.3;
        std::vector<Run> runs;
        double baseline = e.points.front().y() + metrics.ascent();
        for (const QString &line : lines) {
            const double advance = advanceOf(e, line);
            const double room = e.wrap > 0 ? e.wrap : 0;
            double x = e.points.front().x();
            if (e.align == PageElement::Align::Centre)
                x += room / 2 - advance / 2;
            else if (e.align == PageElement::Align::Right)
                x += room - advance;
            place(e, line, QPointF(x, baseline), runs);
            baseline += leading;
        }
        return runs;
    }

    // Characters one under another, centred on x; Latin words of more than two
    // letters turned to read downwards. The column starts at y, or is centred on
    // it, or ends there.
    std::vector<Run> vertical(const PageElement &e) const
    {
        const double cell = e.leading > 0 ? e.leading : e.size * 1.05;
        const double x = e.points.front().x();
        std::vector<Run> runs;
        double y = 0;
        for (const QString &piece : breakable(e.text)) {
            const bool isLatin = latinScript(piece.front());
            const QFontMetricsF metrics(layoutFont(e, isLatin));
            const double advance = metrics.horizontalAdvance(piece);
            if (isLatin && piece.size() > 2) {
                // Turned, the glyphs' middle stands on the column's middle.
                runs.push_back({piece, QPointF(x - (metrics.ascent() - metrics.descent()) / 2, y + e.size * 0.1),
                                advance, true, true});
                y += advance + e.size * 0.2;
            } else {
                const double baseline = y + (cell - metrics.height()) / 2 + metrics.ascent();
                runs.push_back({piece, QPointF(x - advance / 2, baseline), advance, false, isLatin});
                y += cell;
            }
        }
        double top = e.points.front().y();
        if (e.align == PageElement::Align::Centre)
            top -= y / 2;
        else if (e.align == PageElement::Align::Right)
            top -= y;
        for (Run &r : runs)
            r.baseline.ry() += top;
        return runs;
    }

    // Small Chinese in one colour is set crisp, every pixel on or off, through the
    // font engine at the device's pixels, as DrawingFonts decides; all other text is
    // drawn as the outlines of its glyphs, which come out alike at every size the
    // page is drawn at.
    bool crisp(const PageElement &e, const Run &r) const
    {
        return !r.latin && e.font == PageElement::Font::Ming && !e.bold && !e.outline.isValid() &&
               e.fill.kind == PageFill::None && (drawingFont(e, false).styleStrategy() & QFont::NoAntialias);
    }

    // Draws the run (in the painter's font and pen) once on a layer of the
    // device's pixels and sets the layer down shifted by each of the whole device
    // pixels given.
    void drawLayerCopies(const Run &r, const std::vector<QPointF> &copies)
    {
        const QTransform device = m_p.deviceTransform();
        double reach = 0;
        for (const QPointF copy : copies)
            reach = std::max({reach, std::abs(copy.x()), std::abs(copy.y())});
        const QRectF ink = QFontMetricsF(m_p.font()).boundingRect(r.text).translated(r.baseline);
        const QRect onDevice = device.mapRect(ink).toAlignedRect().adjusted(-2, -2, 2, 2);
        if (onDevice.isEmpty())
            return;
        QImage layer(onDevice.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter l(&layer);
            l.setRenderHints(m_p.renderHints());
            l.setFont(m_p.font());
            l.setPen(m_p.pen());
            l.setWorldTransform(device * QTransform::fromTranslate(-onDevice.left(), -onDevice.top()));
            drawText(l, r.baseline, r.text);
        }
        m_p.save();
        drawInDevicePixels(m_p);
        for (const QPointF copy : copies)
            m_p.drawImage(QPointF(onDevice.topLeft()) + copy, layer);
        m_p.restore();
    }

    void draw(const PageElement &e, const std::vector<Run> &runs)
    {
        if (e.shadow.isValid()) {
            const double offset = std::max(1.0, e.size / 18.0);
            PageElement shadow = e;
            shadow.colour = e.shadow;
            shadow.fill = {};
            shadow.outline = QColor();
            shadow.shadow = QColor();
            shadow.strike = QColor();
            std::vector<Run> moved = runs;
            for (Run &r : moved)
                r.baseline += QPointF(offset, offset);
            draw(shadow, moved);
        }
        QPainterPath glyphs;
        // Text in one colour goes through the font engine, which renders its glyphs
        // at the device's pixels from a cache; outlined text, text filled with a
        // gradient and small bold Chinese are drawn as the outlines of their glyphs.
        const bool plain = !e.outline.isValid() && e.fill.kind == PageFill::None;
        for (const Run &r : runs) {
            const bool thickened = e.bold && !r.latin && e.font == PageElement::Font::Ming;
            // Bold Chinese thickened by less than about a device pixel keeps the
            // finer outlined way below.
            const bool fine = thickened && e.size / 28.0 * deviceScale(m_p) < 0.75;
            if (crisp(e, r) || (plain && !r.turned && !fine)) {
                m_p.setFont(crisp(e, r) ? drawingFont(e, false) : layoutFont(e, r.latin));
                m_p.setPen(e.colour);
                if (thickened) {
                    // Bold Chinese: the Ming face has no bold, so its glyphs are
                    // drawn again, whole device pixels apart so that every copy is
                    // the same glyph image from the font engine's cache. Large on
                    // the device, round a small circle as wide as a 28th of the
                    // size; smaller, once more a pixel across, down and both.
                    const QSizeF pixels = devicePixelsPerUnit(m_p);
                    const double across = e.size / 56.0 * pixels.width();
                    const double down = e.size / 56.0 * pixels.height();
                    std::vector<QPointF> copies;
                    if (e.size * deviceScale(m_p) >= 40) {
                        for (int k = 0; k < 8; ++k) {
                            const double angle = k * M_PI / 4;
                            copies.emplace_back(std::round(std::cos(angle) * std::max(1.0, across)),
                                                std::round(std::sin(angle) * std::max(1.0, down)));
                        }
                    } else {
                        copies = {QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)};
                    }
                    if (e.size * deviceScale(m_p) > kLargestCachedGlyph) {
                        // Glyphs this large the font engine does not cache but fills
                        // as outlines at every copy: the text is drawn once on a
                        // layer of the device's pixels, and the layer set down at
                        // every copy.
                        copies.emplace_back(0, 0);
                        drawLayerCopies(r, copies);
                        continue;
                    }
                    for (const QPointF copy : copies)
                        drawText(m_p, r.baseline + QPointF(copy.x() / pixels.width(), copy.y() / pixels.height()),
                                 r.text);
                }
                drawText(m_p, r.baseline, r.text);
                continue;
            }
            const QFont font = layoutFont(e, r.latin);
            settle(font);
            QPainterPath one;
            one.addText(QPointF(0, 0), font, r.text);
            QTransform at;
            at.translate(r.baseline.x(), r.baseline.y());
            if (r.turned)
                at.rotate(90);
            glyphs.addPath(at.map(one));
        }
        if (!glyphs.isEmpty()) {
            const QBrush ink =
                e.fill.kind == PageFill::None ? QBrush(e.colour) : brushOf(e.fill, glyphs.boundingRect());
            if (e.outline.isValid()) {
                // The outline goes round the letters, outside them.
                const double outline = e.outlineWidth > 0 ? e.outlineWidth : std::max(1.0, e.size / 14.0);
                m_p.setPen(QPen(e.outline, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                m_p.setBrush(Qt::NoBrush);
                m_p.drawPath(glyphs);
            }
            // Bold Chinese: the Ming face has no bold, so its glyphs are thickened.
            const bool boldMing = e.bold && e.font == PageElement::Font::Ming;
            const double thicker = std::max(0.5, e.size / 28.0);
            m_p.setBrush(ink);
            if (boldMing && e.fill.kind == PageFill::None && thicker * deviceScale(m_p) < 1) {
                // By less than a device pixel: filled again a fraction of a pixel
                // across and down, as the characters are, half the pen's width,
                // which looks as the pen did (a pen round every outline took most
                // of a page's drawing: Image13's 15 ms at scale 1 are now 6).
                fillThickened(m_p, glyphs, QTransform(), 0.5 * thicker * deviceScale(m_p));
            } else {
                m_p.setPen(boldMing ? QPen(ink, thicker, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
                m_p.drawPath(glyphs);
            }
        }
        if (e.strike.isValid()) {
            m_p.setPen(QPen(e.strike, std::max(penWidth(1.5), e.size / 12.0), Qt::SolidLine, Qt::FlatCap));
            for (const Run &r : runs)
                if (!r.turned) {
                    const double y = r.baseline.y() - e.size * 0.33;
                    m_p.drawLine(QPointF(r.baseline.x() - 1, y), QPointF(r.baseline.x() + r.advance + 1, y));
                }
        }
    }

    QPainter &m_p;
    const PageBook &m_book;
    const PageInputs &m_in;
    int m_depth;
    QColor m_ground = Qt::white;
    QPointF m_textEnd;
};

} // namespace

QImage PageBook::shownPage(const Page &page, QSize pixels, const std::function<void(QPainter &)> &draw) const
{
    QImage &kept = m_shownPages[page.name];
    if (kept.size() != pixels) {
        kept = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        kept.fill(page.ground);
        QPainter p(&kept);
        draw(p);
    }
    return kept;
}

void PageBook::paint(QPainter &p, const QString &name, const PageInputs &inputs) const
{
    const Page *page = this->page(name);
    if (!page)
        return;
    p.save();
    PagePainter(p, *this, inputs, 0).paint(*page);
    p.restore();
    // What is drawn after the page, such as a cover's headings over its strip of
    // the banner, finds the faces settled.
    QFont bold = inputs.fonts.sansFont(16, true);
    bold.setWeight(QFont::Bold);
    for (const QFont &font : {inputs.fonts.mingFont(16), inputs.fonts.sansFont(16), bold})
        settle(font);
}

} // namespace tutor::assets
