#include "pagetables.h"

#include "chartcards.h"
#include "colourgroups.h"
#include "device.h"
#include "text.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>

namespace tutor::assets {

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kMagenta(0xFF, 0x00, 0xFF);
const QColor kOrange(0xFF, 0x80, 0x00);

constexpr double kBand = 3; // a card's frame colour inside its outline, as on the charts

// The letters under a form stand a little apart; the badge is narrower than a form's cell.
constexpr double kLetterShare = 0.62; // a Tamlo letter's size, as a share of the form's
constexpr double kLetterStep = 1.1;   // from one stacked letter to the next, in letter sizes
constexpr double kLeastSize = 8;      // the smallest forms a radical table draws

QRectF insideOf(const QRectF &card)
{
    return card.adjusted(1 + kBand, 1 + kBand, -1 - kBand, -1 - kBand);
}

const ChartLetter *chartLetter(const Chart &chart, const QString &id)
{
    for (const ChartCard &card : chart.cards)
        for (const ChartLetter &letter : card.letters)
            if (letter.id == id)
                return &letter;
    return nullptr;
}

// One place of a radical table: a group's badge, or a form.
struct Item
{
    int strokes = 0;
    const RadicalForm *form = nullptr; // null: the badge
    int row = 0, column = 0;
};

struct TableLayout
{
    double size = 0; // of the forms
    std::vector<Item> items;
    int columns = 0;
    int rows = 0;
    double pitch = 0;       // a column's width
    double rowHeight = 0;   // as the box shares its height out
    double leastHeight = 0; // what a row needs
    int mostLetters = 0;
};

// Places the badges and forms of the given size in columns across the box: each
// group in rows of its own, or the groups one after another, a badge never
// closing a row.
TableLayout tableLayout(const PageElement &e, const RadicalList &radicals, double size, bool rowPerGroup)
{
    TableLayout t;
    t.size = size;
    for (int n = e.strokesFrom; n <= e.strokesTo; ++n) {
        const auto forms = radicals.group(n, e.part);
        if (forms.empty())
            continue;
        t.items.push_back({n, nullptr});
        for (const RadicalForm *f : forms) {
            t.items.push_back({n, f});
            t.mostLetters = std::max(t.mostLetters, int(f->letters.size()));
        }
    }
    t.columns = std::max(1, int(std::floor(e.box.width() / (size * 1.4))));
    t.pitch = e.box.width() / t.columns;
    const double letter = size * kLetterShare;
    t.leastHeight = size * 1.45 + (t.mostLetters - 1) * letter * kLetterStep + letter;
    const auto flow = [&](bool rowPerGroup) {
        int row = 0, column = 0;
        int width = t.columns; // of the rows of this group
        for (std::size_t i = 0; i < t.items.size(); ++i) {
            Item &item = t.items[i];
            const bool badge = !item.form;
            if (column > 0 && badge && (rowPerGroup || column == t.columns - 1)) {
                ++row;
                column = 0;
            }
            if (badge && rowPerGroup) {
                // A group's rows share its forms evenly.
                const auto end = std::find_if(t.items.begin() + std::ptrdiff_t(i) + 1, t.items.end(),
                                              [](const Item &next) { return !next.form; });
                const int count = int(end - t.items.begin()) - int(i);
                const int rows = (count + t.columns - 1) / t.columns;
                width = (count + rows - 1) / rows;
            }
            item.row = row;
            item.column = column;
            if (++column == (rowPerGroup ? width : t.columns)) {
                ++row;
                column = 0;
            }
        }
        return row + (column > 0 ? 1 : 0);
    };
    t.rows = flow(rowPerGroup);
    if (rowPerGroup) {
        // The groups' rows spread across the box.
        int widest = 1;
        for (const Item &item : t.items)
            widest = std::max(widest, item.column + 1);
        t.pitch = e.box.width() / widest;
    }
    t.rowHeight = t.rows > 0 ? e.box.height() / t.rows : 0;
    return t;
}

// The forms as large as the box holds them, up to the element's size; each group
// in rows of its own unless the groups following one another are much larger.
TableLayout tableLayout(const PageElement &e, const RadicalList &radicals)
{
    const auto largest = [&](bool rowPerGroup) {
        TableLayout t;
        for (double size = e.size; size >= kLeastSize; size -= 0.5) {
            t = tableLayout(e, radicals, size, rowPerGroup);
            if (t.rowHeight >= t.leastHeight)
                break;
        }
        return t;
    };
    const TableLayout grouped = largest(true);
    const TableLayout following = largest(false);
    const bool fits = grouped.rowHeight >= grouped.leastHeight;
    return fits && grouped.size >= following.size * 0.8 ? grouped : following;
}

// Tamlo letters drawn at the device's pixels once for each letter, size and ink,
// and set down as images wherever they come again: a table repeats a few letters
// many times, and their strokes take longer to draw than to copy. Where the
// painter does not only scale and move, each letter is drawn as it is.
class LetterStamps
{
public:
    explicit LetterStamps(QPainter &p)
        : m_p(p)
    {}

    void draw(const TamloLetter &letter, const QRectF &box, const QColor &ink)
    {
        const QTransform device = m_p.deviceTransform();
        if (device.type() > QTransform::TxScale) {
            drawLetter(m_p, letter, box, ink);
            return;
        }
        const QRectF shown = device.mapRect(box);
        const QString key = letter.id + u' ' + ink.name() + u' ' + QString::number(shown.width(), 'f', 2) + u' ' +
                            QString::number(shown.height(), 'f', 2);
        auto stamp = m_stamps.find(key);
        if (stamp == m_stamps.end()) {
            // A device pixel of room round the letter for its strokes' ends.
            QImage image(int(std::ceil(shown.width())) + 2, int(std::ceil(shown.height())) + 2,
                         QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter q(&image);
            q.translate(1, 1);
            q.scale(shown.width() / box.width(), shown.height() / box.height());
            drawLetter(q, letter, QRectF(QPointF(0, 0), box.size()), ink);
            q.end();
            stamp = m_stamps.emplace(key, std::move(image)).first;
        }
        // Set down pixel for pixel: the painter's own scale for screens of more
        // pixels undone, as text is drawn.
        m_p.save();
        drawInDevicePixels(m_p);
        m_p.drawImage(QPointF(std::round(shown.left()) - 1, std::round(shown.top()) - 1), stamp->second);
        m_p.restore();
    }

private:
    QPainter &m_p;
    std::map<QString, QImage> m_stamps;
};

// Text in the Ming face in the middle of a box, crisp where the device gives it few pixels.
void mingText(QPainter &p, const PageInputs &in, const QRectF &box, double size, const QColor &colour,
              const QString &text)
{
    p.setFont(in.fonts.crispMingFont(int(std::lround(size)), p));
    p.setPen(colour);
    drawText(p, box, Qt::AlignCenter, text);
}

} // namespace

FragmentLayout fragmentLayout(const QRectF &box, int rows)
{
    FragmentLayout layout;
    const QRectF inside = insideOf(box);
    rows = std::max(1, rows);
    const double rowHeight = inside.height() / rows;
    const double side = std::min(rowHeight * 0.7, inside.width() * 0.16);
    const double pad = rowHeight * 0.08;
    layout.letter = QRectF(inside.left() + pad, inside.top() + (rowHeight - side) / 2, side, side);
    for (int r = 0; r < rows; ++r) {
        const double left = r == 0 ? layout.letter.right() + pad * 2 : inside.left();
        const int count = r == 0 ? 4 : 5;
        const double width = (inside.right() - left) / count;
        const double top = inside.top() + r * rowHeight;
        const double character = std::min(rowHeight * 0.58, width * 0.7);
        const double code = rowHeight * 0.26;
        const double stack = character + code + rowHeight * 0.04;
        for (int c = 0; c < count; ++c) {
            FragmentCell cell;
            cell.row = r + 1;
            cell.column = c + 1;
            const double middle = left + width * (c + 0.5);
            const double y = top + (rowHeight - stack) / 2;
            cell.character = QRectF(middle - character / 2, y, character, character);
            const double codeTop = cell.character.bottom() + rowHeight * 0.04;
            cell.code[0] = QRectF(middle - code * 0.95, codeTop, code * 0.9, code);
            cell.code[1] = QRectF(middle + code * 0.05, codeTop, code * 0.9, code);
            layout.cells.push_back(cell);
        }
    }
    return layout;
}

std::vector<std::vector<const ChartEntry *>> fragmentEntries(const PageElement &e, const ChartBook &charts)
{
    std::vector<std::vector<const ChartEntry *>> rows;
    const Chart *chart = charts.chart(e.name);
    const ChartLetter *letter = chart ? chartLetter(*chart, e.text) : nullptr;
    if (!letter)
        return rows;
    for (std::size_t r = 0; r < letter->rows.size() && int(r) < e.rowCount; ++r) {
        rows.emplace_back();
        for (const ChartEntry &entry : letter->rows[r])
            rows.back().push_back(&entry);
    }
    return rows;
}

void paintChartFragment(QPainter &p, const PageElement &e, const ChartBook &charts, const PageInputs &in)
{
    const Chart *chart = charts.chart(e.name);
    if (!chart)
        return;
    // The card: a black outline, a band of the key's frame colour, a white inside.
    p.setPen(QPen(Qt::black, atLeastDevicePixels(p, 1, 1)));
    p.setBrush(coloursOf(chart->key).frame);
    p.drawRect(e.box.adjusted(0.5, 0.5, -0.5, -0.5));
    p.fillRect(insideOf(e.box), Qt::white);

    const FragmentLayout layout = fragmentLayout(e.box, e.rowCount);
    if (const TamloLetter *letter = in.alphabet.letter(e.text))
        drawLetter(p, *letter, layout.letter, Qt::black);
    const auto rows = fragmentEntries(e, charts);
    const ChartInputs chartInputs{in.alphabet, in.outlines, in.fonts};
    for (const FragmentCell &cell : layout.cells) {
        if (cell.row > int(rows.size()) || cell.column > int(rows[std::size_t(cell.row - 1)].size()))
            continue;
        const ChartEntry &entry = *rows[std::size_t(cell.row - 1)][std::size_t(cell.column - 1)];
        paintChartCharacter(p, entry, cell.character, chartInputs, true);
        // The code letters in a row, the first in red, the last in blue, as the
        // parts they stand for; a code of one letter stands in the middle.
        p.setFont(in.fonts.sansFont(int(std::lround(cell.code[0].height())), true));
        for (qsizetype i = 0; i < entry.code.size() && i < 2; ++i) {
            const QRectF box = entry.code.size() == 1
                                   ? QRectF(cell.character.center().x() - cell.code[0].width() / 2, cell.code[0].top(),
                                            cell.code[0].width(), cell.code[0].height())
                                   : cell.code[std::size_t(i)];
            p.setPen(i == 0 ? kRed : kBlue);
            drawText(p, box, Qt::AlignCenter, entry.code.mid(i, 1));
        }
    }
}

void paintRadicalTable(QPainter &p, const PageElement &e, const RadicalList &radicals, const PageInputs &in)
{
    const TableLayout t = tableLayout(e, radicals);
    if (t.rows == 0)
        return;
    const double size = t.size;
    const double letter = size * kLetterShare;
    LetterStamps stamps(p);
    // The rows' rules, one above each row and one under the last.
    p.setPen(QPen(kOrange, atLeastDevicePixels(p, 0.5, 1), Qt::SolidLine, Qt::FlatCap));
    for (int r = 0; r <= t.rows; ++r) {
        const double y = e.box.top() + r * t.rowHeight;
        p.drawLine(QPointF(e.box.left(), y), QPointF(e.box.right(), y));
    }
    for (const Item &item : t.items) {
        const double left = e.box.left() + item.column * t.pitch;
        const double top = e.box.top() + item.row * t.rowHeight;
        if (!item.form) {
            // The badge: a rounded blue frame, the count written downwards in magenta.
            const QString count = chineseNumber(item.strokes) + u'畫';
            const double width = std::min(t.pitch - 2, size * 1.05);
            const QRectF frame(left + (t.pitch - width) / 2, top + t.rowHeight * 0.1, width, t.rowHeight * 0.8);
            p.setPen(QPen(kBlue, atLeastDevicePixels(p, 0.7, 1)));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(frame, width * 0.3, width * 0.3);
            const double step = std::min(width * 0.82, (frame.height() - width * 0.3) / count.size());
            const double first = frame.center().y() - step * count.size() / 2;
            for (qsizetype i = 0; i < count.size(); ++i)
                mingText(p, in, QRectF(frame.left(), first + i * step, width, step), step * 0.95, kMagenta,
                         count.mid(i, 1));
            continue;
        }
        const double stack = size * 1.15 + (t.mostLetters - 1) * letter * kLetterStep + letter;
        const double y = top + (t.rowHeight - stack) / 2;
        mingText(p, in, QRectF(left, y, t.pitch, size), size, Qt::black, item.form->form);
        double letterTop = y + size * 1.15;
        for (const QString &id : item.form->letters) {
            if (const TamloLetter *l = in.alphabet.letter(id))
                stamps.draw(*l, QRectF(left + (t.pitch - letter) / 2, letterTop, letter, letter), kRed);
            letterTop += letter * kLetterStep;
        }
    }
}

QString radicalTableFault(const PageElement &e, const RadicalList &radicals)
{
    for (int n = e.strokesFrom; n <= e.strokesTo; ++n)
        if (radicals.group(n, e.part).empty())
            return QStringLiteral("the list of radicals has no forms of %1 strokes on page %2 of their group")
                .arg(n)
                .arg(e.part);
    const TableLayout t = tableLayout(e, radicals);
    if (t.rowHeight < t.leastHeight)
        return QStringLiteral("even %1 pixels high the forms take %2 rows of %3, more than the box's height of %4")
            .arg(kLeastSize)
            .arg(t.rows)
            .arg(t.leastHeight, 0, 'f', 1)
            .arg(e.box.height());
    return {};
}

} // namespace tutor::assets
