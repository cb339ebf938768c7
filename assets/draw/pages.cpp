/*
 * Reads a folder of plain-text page descriptions, one page per .txt file, into a PageBook, and
 * later checks that book against the alphabet, stroke outlines, charts and radicals. parse splits
 * each line into tokens and looks up the first word in the grammar table, which says which
 * options, flags and arguments that word allows. It then builds a PageElement and appends it to
 * the file's single page. Elements named with id= register rectangles in an Anchors map. Points
 * that refer to those names are queued and resolved only after the whole file is read, so a line
 * may refer to something declared further down. load threads one book through parse file by file.
 * check walks every element afterwards to report faults that need data from outside one file, such
 * as show cycles, missing letters or stroke numbers beyond a character's outline.
 */
#include "pages.h"

#include "catalogue.h"
#include "pagetables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace tutor::assets {

namespace {

using Kind = PageElement::Kind;

// What each element takes: its arguments in order, the options it accepts
// (name=value) and its flags (bare words).
struct Grammar
{
    // The first word of a line that selects this entry; grammarOf compares it exactly, so case
    // matters.
    QStringView verb;
    Kind kind;
    // Only used to build the usage message of a fault; the switch in parse decides how the
    // arguments are actually read.
    QStringView arguments; // as the legend names them
    // Space-separated option names, checked word by word with listed; when empty, every name=value
    // is refused and the fault message says "none".
    QStringView options;
    // Space-separated bare words; each listed one sets the matching bool on the element in parse,
    // and an unlisted word falls through to the arguments.
    QStringView flags;
};

// Shared by text and then, so a continuation accepts the same styling options as the text it
// follows.
constexpr QStringView kTextOptions = u"colour fill gradient size font align wrap leading strike outline outline-width "
                                     u"shadow";
// Shapes may carry a label and an id, and the id lets other lines point at the shape's sides and
// corners.
constexpr QStringView kShapeOptions = u"colour fill gradient width radius label label-colour size font id";

// clang-format off
const Grammar kGrammar[] = {
    {u"text",     Kind::Text,      u"X Y \"TEXT\"",       kTextOptions,                          u"bold vertical"},
    {u"then",     Kind::Then,      u"\"TEXT\"",           kTextOptions,                          u"bold"},
    {u"letter",   Kind::Letter,    u"ID X Y SIZE",        u"colour id",                          u"bare"},
    {u"key",      Kind::Key,       u"K X Y W H",          u"id",                                 u"plain"},
    {u"keyboard", Kind::Keyboard,  u"X Y W H",            u"id",                                 u"plain"},
    {u"char",     Kind::Character, u"C X Y SIZE",         u"colour strokes id",                  u""},
    {u"line",     Kind::Line,      u"P P ...",            u"colour width arrow head",            u"dashed curved"},
    {u"arc",      Kind::Arc,       u"P R FROM SPAN",      u"colour width arrow head",            u"dashed"},
    {u"box",      Kind::Box,       u"X Y W H",            kShapeOptions,                         u"dashed bold"},
    {u"circle",   Kind::Circle,    u"P R",                kShapeOptions,                         u"dashed bold"},
    {u"ellipse",  Kind::Ellipse,   u"X Y W H",            kShapeOptions,                         u"dashed bold"},
    {u"polygon",  Kind::Polygon,   u"P P P ...",          u"colour fill gradient width",         u"dashed"},
    {u"path",     Kind::Path,      u"\"SVG\"",            u"colour fill gradient width",         u"dashed"},
    {u"burst",    Kind::Burst,     u"P R COUNT",          u"colour fill gradient width inner rotate jag", u""},
    {u"table",    Kind::Table,     u"X Y WIDTHS HEIGHTS", u"colour width fill id",               u""},
    {u"show",     Kind::Show,      u"PAGE P P P P",       u"",                                   u""},
    {u"spell",    Kind::Spell,     u"\"TEXT\" X Y SIZE",    u"colour frame letters pitch",         u""},
    {u"fragment", Kind::Fragment,  u"CHART LETTER X Y W H", u"rows id",                          u""},
    {u"radicals", Kind::Radicals,  u"STROKES X Y W H",    u"part size",                          u""},
};
// clang-format on

const Grammar *grammarOf(QStringView verb)
{
    // A linear scan of the table; nullptr for an unknown verb, which parse reports as a fault.
    for (const Grammar &g : kGrammar)
        if (g.verb == verb)
            return &g;
    return nullptr;
}

// Whole-word match on a space-separated list, so "outline" does not match "outline-width". An
// empty list contains nothing and always gives false.
bool listed(QStringView list, QStringView word)
{
    for (QStringView item : list.split(u' ', Qt::SkipEmptyParts))
        if (item == word)
            return true;
    return false;
}

// One word of a line after quotes are stripped; the quoted mark keeps text arguments apart from
// numbers and place names.
struct Token
{
    QString text;
    bool quoted = false; // a quoted argument, or an option with a quoted value
};

// Splits a line into words and "quoted texts"; a # that starts a word starts a
// comment. Nothing on a fault.
std::optional<std::vector<Token>> tokenize(const QString &line, QString *fault)
{
    // Tokens are built by scanning characters; a quote may open in the middle of a word and its
    // contents join the word.
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        // A # ends the line only at the start of a word; inside a word, as in colour=#ff0000, the
        // inner loop keeps it as text.
        if (line[i] == u'#')
            break;
        Token token;
        while (i < line.size() && !line[i].isSpace()) {
            // The quotes themselves are dropped and the pieces join: label="two words" becomes the
            // single token label=two words, marked quoted, and a"b c"d becomes ab cd.
            if (line[i] == u'"') {
                const qsizetype end = line.indexOf(u'"', i + 1);
                // An unclosed quote is the only fault tokenize can raise.
                if (end < 0) {
                    *fault = QStringLiteral("a text is not closed with \"");
                    return std::nullopt;
                }
                token.text += line.mid(i + 1, end - i - 1);
                token.quoted = true;
                i = end + 1;
            } else {
                token.text += line[i++];
            }
        }
        // An empty "" still yields a token, with empty text and quoted set.
        tokens.push_back(std::move(token));
    }
    // A blank or comment-only line gives an empty vector, which parse skips.
    return tokens;
}

// Far beyond any page, whose pictures are some hundreds of pixels across: a number
// farther from 0 is a slip, and would overflow the whole pixels of the drawing.
constexpr int kFarthest = 100000;
// Rows or columns of a table: every cell of a named table is a place of the page.
constexpr std::size_t kMostTableLines = 100;

std::optional<double> number(const QString &text)
{
    // Refuses text that does not parse, NaN, infinity and any magnitude beyond kFarthest. For
    // example, "-250.5" gives -250.5, while "1e6" parses but is refused as too far.
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > kFarthest)
        return std::nullopt;
    return v;
}

std::optional<QColor> colour(const QString &text)
{
    // An empty text is refused before the check; otherwise whatever QColor::isValidColor accepts,
    // such as names and #RRGGBB, becomes a colour.
    if (text.isEmpty() || !QColor::isValidColor(text))
        return std::nullopt;
    return QColor(text);
}

// Stroke lists: "0-3", "0+5-7", "2".
bool readStrokes(const QString &text, std::vector<int> &out)
{
    // Each +-separated part is one number or a from-to range, and every index in it is appended to
    // out. For example, "0+5-7" gives 0, 5, 6, 7. "3-1", "1-2-3", an empty part and any index
    // above 200 make the whole list fail.
    for (const QString &part : text.split(u'+')) {
        const QStringList ends = part.split(u'-');
        bool ok1 = false, ok2 = true;
        const int from = ends.value(0).toInt(&ok1);
        const int to = ends.size() == 2 ? ends[1].toInt(&ok2) : from;
        if (!ok1 || !ok2 || ends.size() > 2 || from < 0 || to < from || to > 200)
            return false;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
    }
    return true;
}

// Places that elements with an id name: a box's sides and corners, a
// keyboard's keys (kb:E), a table's cells (t:r2c3).
class Anchors
{
public:
    // emplace never overwrites, so the first rectangle given for a name stays and a duplicate
    // returns false.
    bool add(const QString &id, const QRectF &box) { return m_boxes.emplace(id, box).second; }
    bool has(const QString &id) const { return m_boxes.count(id) > 0; }

    // "X,Y" or "ID", "ID.SIDE", each with an optional offset "+DX,DY".
    std::optional<QPointF> point(const QString &text, QString *fault) const
    {
        // Plain coordinates such as 12,40 are tried first; if either number is refused, the text
        // falls through to the anchor pattern, which cannot match text starting with a digit or
        // minus.
        static const QRegularExpression numbers(QStringLiteral("^(-?[0-9.]+),(-?[0-9.]+)$"));
        // A name with an optional :part (kb:E, t:r2c3), an optional lowercase .side, and an
        // optional offset whose first number must carry a sign, as in kb:E.top+0,-4.
        static const QRegularExpression anchor(QStringLiteral(
            "^([A-Za-z_][A-Za-z0-9_]*(?::[A-Za-z0-9]+)?)(?:\\.([a-z]+))?(?:([+-][0-9.]+),([+-]?[0-9.]+))?$"));
        if (const auto m = numbers.match(text); m.hasMatch()) {
            const auto x = number(m.captured(1)), y = number(m.captured(2));
            if (x && y)
                return QPointF(*x, *y);
        }
        const auto m = anchor.match(text);
        if (!m.hasMatch()) {
            *fault = QStringLiteral("\"%1\" is not a point: X,Y or a place such as kb:E.top").arg(text);
            return std::nullopt;
        }
        // The lookup uses the whole name including any :part, so derived names such as keyboard
        // keys are separate entries.
        const auto box = m_boxes.find(m.captured(1));
        if (box == m_boxes.end()) {
            *fault = QStringLiteral("nothing on the page is named %1").arg(m.captured(1));
            return std::nullopt;
        }
        const QRectF &r = box->second;
        const QString side = m.captured(2);
        QPointF at;
        // No side means the centre. For a box at 10,20 sized 40 by 30, top gives (30,20) and
        // bottomright gives (50,50).
        if (side.isEmpty() || side == u"centre")
            at = r.center();
        else if (side == u"top")
            at = QPointF(r.center().x(), r.top());
        else if (side == u"bottom")
            at = QPointF(r.center().x(), r.bottom());
        else if (side == u"left")
            at = QPointF(r.left(), r.center().y());
        else if (side == u"right")
            at = QPointF(r.right(), r.center().y());
        else if (side == u"topleft")
            at = r.topLeft();
        else if (side == u"topright")
            at = r.topRight();
        else if (side == u"bottomleft")
            at = r.bottomLeft();
        else if (side == u"bottomright")
            at = r.bottomRight();
        else {
            *fault = QStringLiteral("\"%1\" is not a side: top, bottom, left, right, centre or a corner such as "
                                    "topleft")
                         .arg(side);
            return std::nullopt;
        }
        // The offset is added after the side is chosen: with that same box, b.right+5,0 gives
        // (55,35).
        if (m.hasCaptured(3)) {
            const auto dx = number(m.captured(3)), dy = number(m.captured(4));
            if (!dx || !dy) {
                *fault = QStringLiteral("\"%1\" has an offset that is not two numbers").arg(text);
                return std::nullopt;
            }
            at += QPointF(*dx, *dy);
        }
        return at;
    }

private:
    // Each name maps to the rectangle it was registered with; sides and corners are computed from
    // it on demand.
    std::map<QString, QRectF> m_boxes;
};

// The picture families that may be drawn as a page; used both for the page line and for the target
// of a show.
bool pageFamily(Family f)
{
    switch (f) {
    case Family::Background:
    case Family::ProductPage:
    case Family::Lesson1:
    case Family::Lesson2:
    case Family::Drill:
    case Family::Demonstration:
    case Family::RadicalTable: return true;
    default: return false;
    }
}

} // namespace

// Splits text into characters, keeping a high surrogate together with the unit after it. A lone
// high surrogate at the end stays on its own, and an empty text gives an empty list.
QStringList spelledCharacters(const QString &text)
{
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        characters << text.mid(i, length);
        i += length - 1;
    }
    return characters;
}

// Where the keys of a miniature keyboard stand, in three rows of 10, 9 and 7, each
// row set in from the left as on a real keyboard.
std::vector<std::pair<QChar, QRectF>> keyboardKeys(const QRectF &box)
{
    // Every key is one tenth of the box wide and a third high, shifted right by its row's indent
    // in key widths. For a box at 0,0 sized 200 by 60, the pitch is 20: A starts at x=6, y=20, and
    // Z at x=16, y=40.
    static const QStringView rows[] = {u"QWERTYUIOP", u"ASDFGHJKL", u"ZXCVBNM"};
    static const double indent[] = {0, 0.3, 0.8};
    const double pitch = box.width() / 10;
    const double rowHeight = box.height() / 3;
    std::vector<std::pair<QChar, QRectF>> keys;
    for (int r = 0; r < 3; ++r)
        for (qsizetype i = 0; i < rows[r].size(); ++i)
            keys.emplace_back(rows[r][i], QRectF(box.left() + (indent[r] + double(i)) * pitch,
                                                 box.top() + r * rowHeight, pitch, rowHeight));
    return keys;
}

// Files are read in name order, and each parse receives the book built so far and returns it with
// one more page. The first failure of any file returns nothing, so no partial book is ever
// produced. A missing folder lists no files and gives the same "no page files" error.
std::optional<PageBook> PageBook::load(const QString &folder, QString *error)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        *error = folder + u": has no page files";
        return std::nullopt;
    }
    PageBook book;
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            *error = path + u": cannot be read";
            return std::nullopt;
        }
        // The book is moved in and moved back out; after a failure it is gone, which does not
        // matter since load returns at once.
        auto next = parse(QString::fromUtf8(file.readAll()), path, error, std::move(book));
        if (!next)
            return std::nullopt;
        book = std::move(*next);
    }
    return book;
}

// Reads one file as exactly one page, adding it to the book passed in. Errors carry the file name
// and 1-based line number, and the first fault ends the parse.
std::optional<PageBook> PageBook::parse(const QString &text, const QString &fileName, QString *error, PageBook book)
{
    // One capital letter, a hyphen and one digit from 1 to 9, such as A-1.
    static const QRegularExpression letterId(QStringLiteral("^[A-Z]-[1-9]$"));
    // A lowercase, hyphenated name, then =, then any value, possibly empty.
    static const QRegularExpression optionName(QStringLiteral("^([a-z-]+)=(.*)$"));

    const QStringList lines = text.split(u'\n');
    // Returns std::nullopt, which converts to the empty result of parse, after composing the
    // message with the 1-based line number.
    const auto fail = [&](qsizetype line, const QString &what) {
        *error = fileName + u':' + QString::number(line + 1) + u": " + what;
        return std::nullopt;
    };

    // Set by the page line; every element line needs it, so a page line must come before any
    // element.
    Page *page = nullptr;
    Anchors anchors;
    // A copy of the last text or then element; every other element resets it, so a then must
    // directly follow a text or another then.
    std::optional<PageElement> lastText; // what "then" goes on from
    // Holds the element's index rather than a pointer, because pushing later elements may move the
    // vector's storage.
    struct Pending
    {
        std::size_t element;
        qsizetype line;
        QStringList places;
    };
    std::vector<Pending> pending;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString fault;
        const auto tokens = tokenize(lines[n], &fault);
        if (!tokens)
            return fail(n, fault);
        if (tokens->empty())
            continue;
        const QString verb = tokens->front().text;

        // The page line fixes the page's name and its size, taken from the picture catalogue, and
        // sets a white ground unless ground= says otherwise.
        if (verb == u"page") {
            if (page)
                return fail(n, QStringLiteral("a file draws one page"));
            if (tokens->size() < 2)
                return fail(n, QStringLiteral("\"page\" needs the name of the picture it draws"));
            const QString name = (*tokens)[1].text;
            const Picture *picture = pictureFor(name.toStdString());
            if (!picture || !pageFamily(picture->family))
                return fail(n, QStringLiteral("%1 is not the name of a page picture").arg(name));
            // The name must match the file: page Drill_3 belongs in Drill_3.txt, since
            // completeBaseName drops only the last suffix.
            if (QFileInfo(fileName).completeBaseName() != name)
                return fail(n, QStringLiteral("the page %1 belongs in %1.txt").arg(name));
            // The book already holds the pages of earlier files, so a name may not be claimed
            // twice.
            if (book.m_pages.count(name))
                return fail(n, QStringLiteral("%1 is given twice").arg(name));
            page = &book.m_pages[name];
            page->name = name;
            page->file = fileName;
            page->size = QSize(picture->width, picture->height);
            page->ground = Qt::white;
            // Every word after the name must be ground=COLOUR, and a later one overrides an
            // earlier one.
            for (std::size_t i = 2; i < tokens->size(); ++i) {
                const QString &word = (*tokens)[i].text;
                // mid(7) skips the seven characters of "ground=".
                const auto c = word.startsWith(u"ground=") ? colour(word.mid(7)) : std::nullopt;
                if (!c)
                    return fail(n, QStringLiteral("\"page\" takes only ground=COLOUR after the name"));
                page->ground = *c;
            }
            continue;
        }
        if (!page)
            return fail(n, QStringLiteral("\"%1\" before the page line").arg(verb));

        const Grammar *grammar = grammarOf(verb);
        if (!grammar)
            return fail(n, QStringLiteral("unknown element \"%1\"").arg(verb));
        PageElement e;
        e.kind = grammar->kind;
        // Kept 1-based so that check can report where the element was written.
        e.line = int(n + 1);
        // A then starts as a full copy of the previous text, including its point, colour and font;
        // its own options and text then override the copy.
        if (e.kind == Kind::Then) {
            if (!lastText)
                return fail(n, QStringLiteral("\"then\" follows a text"));
            e = *lastText; // goes on in the same style unless told otherwise
            e.kind = Kind::Then;
            e.line = int(n + 1);
            // The wrap width is cleared so that a continuation does not inherit the wrapping of
            // the text before it.
            e.wrap = 0;
        }

        // Options and flags, then the arguments in order.
        std::vector<Token> arguments;
        // Fill and gradient are only collected in the loop and combined afterwards, so their order
        // on the line does not matter.
        std::optional<QString> gradient, id;
        QString fillText;
        for (std::size_t i = 1; i < tokens->size(); ++i) {
            const Token &t = (*tokens)[i];
            const auto option = optionName.match(t.text);
            // A token of the form name=value is an option whether quoted or not. An unquoted word
            // is a flag if this verb lists it, and every other token becomes an argument, in
            // order.
            if (!t.quoted || option.hasMatch()) {
                if (option.hasMatch()) {
                    const QString key = option.captured(1);
                    const QString value = option.captured(2);
                    if (!listed(grammar->options, key))
                        return fail(n, QStringLiteral("\"%1\" takes no option %2 (it takes: %3)")
                                           .arg(verb, key,
                                                grammar->options.isEmpty() ? QStringLiteral("none")
                                                                           : grammar->options.toString()));
                    const auto badValue = [&](const QString &what) {
                        return fail(n, QStringLiteral("%1=%2: %3 expected").arg(key, value, what));
                    };
                    // All colour-valued options share one check, and the conditional expression
                    // picks which field, as an lvalue, receives the colour.
                    if (key == u"colour" || key == u"strike" || key == u"outline" || key == u"shadow" ||
                        key == u"label-colour" || key == u"frame") {
                        const auto c = colour(value);
                        if (!c)
                            return badValue(QStringLiteral("a colour (#RRGGBB or a name such as orangered)"));
                        (key == u"colour"    ? e.colour
                         : key == u"strike"  ? e.strike
                         : key == u"outline" ? e.outline
                         : key == u"shadow"  ? e.shadow
                         : key == u"frame"   ? e.frame
                                             : e.labelColour) = *c;
                    } else if (key == u"fill") {
                        fillText = value;
                    } else if (key == u"gradient") {
                        if (value != u"down" && value != u"across" && value != u"radial")
                            return badValue(QStringLiteral("down, across or radial"));
                        gradient = value;
                    } else if (key == u"font") {
                        if (value != u"ming" && value != u"sans")
                            return badValue(QStringLiteral("ming or sans"));
                        e.font = value == u"ming" ? PageElement::Font::Ming : PageElement::Font::Sans;
                    } else if (key == u"align") {
                        if (value != u"left" && value != u"centre" && value != u"right")
                            return badValue(QStringLiteral("left, centre or right"));
                        e.align = value == u"left"     ? PageElement::Align::Left
                                  : value == u"centre" ? PageElement::Align::Centre
                                                       : PageElement::Align::Right;
                    } else if (key == u"arrow") {
                        if (value != u"start" && value != u"end" && value != u"both")
                            return badValue(QStringLiteral("start, end or both"));
                        e.arrow = value == u"start" ? PageElement::Arrow::Start
                                  : value == u"end" ? PageElement::Arrow::End
                                                    : PageElement::Arrow::Both;
                    } else if (key == u"label") {
                        e.text = value;
                    } else if (key == u"id") {
                        static const QRegularExpression idName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
                        if (!idName.match(value).hasMatch())
                            return badValue(QStringLiteral("a name of letters and digits"));
                        id = value;
                    } else if (key == u"strokes") {
                        StrokeColour s;
                        // The value is strokes, then @, then a colour, as in 0-2+5@red. Without an
                        // @ the index is -1 and the value is refused, and an @ in first place
                        // leaves no strokes. Each strokes= option appends its own group.
                        const qsizetype at = value.indexOf(u'@');
                        const auto c = at > 0 ? colour(value.mid(at + 1)) : std::nullopt;
                        if (!c || !readStrokes(value.left(at), s.strokes))
                            return badValue(QStringLiteral("stroke numbers and a colour such as 0-2+5@red"));
                        s.colour = *c;
                        e.strokeColours.push_back(std::move(s));
                    } else {
                        // The rest are numbers.
                        const auto v = number(value);
                        if (!v)
                            return badValue(QStringLiteral("a number from -%1 to %1").arg(kFarthest));
                        if (key == u"size") {
                            // Checked before conversion, and int() then truncates, so size=12.7
                            // becomes 12.
                            if (*v < 4 || *v > 400)
                                return badValue(QStringLiteral("a size from 4 to 400 pixels"));
                            e.size = int(*v);
                        } else if (key == u"width") {
                            e.width = *v;
                        } else if (key == u"radius") {
                            e.radius = *v;
                        } else if (key == u"head") {
                            e.head = *v;
                        } else if (key == u"wrap") {
                            e.wrap = *v;
                        } else if (key == u"leading") {
                            e.leading = *v;
                        } else if (key == u"outline-width") {
                            e.outlineWidth = *v;
                        } else if (key == u"inner") {
                            e.inner = *v;
                        } else if (key == u"rotate") {
                            e.rotate = *v;
                        } else if (key == u"jag") {
                            e.jag = *v;
                        } else if (key == u"letters") {
                            e.letterSize = *v;
                        } else if (key == u"pitch") {
                            e.pitch = *v;
                        } else if (key == u"rows" || key == u"part") {
                            // rows and part must be whole numbers: 3 passes, while 2.5 or 21 are
                            // refused.
                            if (*v < 1 || *v > 20 || *v != std::floor(*v))
                                return badValue(QStringLiteral("a whole number from 1 to 20"));
                            (key == u"rows" ? e.rowCount : e.part) = int(*v);
                        }
                        // Only rotate may be negative, as in rotate=-15. The check runs after the
                        // field is set, but a fault ends the parse anyway.
                        if (*v < 0 && key != u"rotate")
                            return badValue(QStringLiteral("a number not below 0"));
                    }
                    continue;
                }
                // Only flags this verb lists reach the chain below; any other bare word falls
                // through and is read as an argument.
                if (listed(grammar->flags, t.text)) {
                    if (t.text == u"bold")
                        e.bold = true;
                    else if (t.text == u"vertical")
                        e.vertical = true;
                    else if (t.text == u"plain")
                        e.plain = true;
                    else if (t.text == u"dashed")
                        e.dashed = true;
                    else if (t.text == u"curved")
                        e.curved = true;
                    else if (t.text == u"bare")
                        e.bare = true;
                    continue;
                }
            }
            arguments.push_back(t);
        }

        // "yellow" gives a solid fill with from and to equal, and "yellow>red" gives a gradient.
        // Without gradient=, circles, ellipses and bursts shade radially and everything else
        // shades downward. A gradient= without fill= has no effect.
        if (!fillText.isEmpty()) {
            const QStringList ends = fillText.split(u'>');
            const auto a = colour(ends.value(0));
            const auto b = ends.size() == 2 ? colour(ends[1]) : a;
            if (ends.size() > 2 || !a || !b)
                return fail(
                    n,
                    QStringLiteral("fill=%1: a colour, or two joined by > such as yellow>red, expected").arg(fillText));
            e.fill.from = *a;
            e.fill.to = *b;
            const bool round = e.kind == Kind::Circle || e.kind == Kind::Ellipse || e.kind == Kind::Burst;
            const QString how = gradient.value_or(round ? QStringLiteral("radial") : QStringLiteral("down"));
            e.fill.kind = ends.size() == 1   ? PageFill::Solid
                          : how == u"radial" ? PageFill::Radial
                          : how == u"across" ? PageFill::Across
                                             : PageFill::Down;
        }

        // The arguments. Places are found once the whole page is read, so that a
        // line may lead to a key drawn after it, over it.
        QStringList places;
        // Built from the grammar legend, so every argument fault of a verb shows its full pattern.
        const QString usage = QStringLiteral("\"%1\" needs %2").arg(verb, grammar->arguments.toString());
        // A text argument must have been quoted and a number must not, so "12" is never read as a
        // number and a bare word is never read as text.
        const auto textArgument = [&](std::size_t i) -> std::optional<QString> {
            if (i >= arguments.size() || !arguments[i].quoted)
                return std::nullopt;
            return arguments[i].text;
        };
        const auto numberArgument = [&](std::size_t i) -> std::optional<double> {
            if (i >= arguments.size() || arguments[i].quoted)
                return std::nullopt;
            return number(arguments[i].text);
        };
        // Any missing or refused number makes the whole run fail; the caller then also checks the
        // total count with exactly.
        const auto numbersFrom = [&](std::size_t first, std::size_t count) -> std::optional<std::vector<double>> {
            std::vector<double> v;
            for (std::size_t i = first; i < first + count; ++i) {
                const auto x = numberArgument(i);
                if (!x)
                    return std::nullopt;
                v.push_back(*x);
            }
            return v;
        };
        const auto exactly = [&](std::size_t count) { return arguments.size() == count; };

        switch (e.kind) {
        // The default colour is set here and not only at the end, so that a following then copies
        // black from lastText.
        case Kind::Text: {
            const auto xy = numbersFrom(0, 2);
            const auto t = textArgument(2);
            if (!xy || !t || !exactly(3))
                return fail(n, usage);
            e.points = {QPointF((*xy)[0], (*xy)[1])};
            e.text = *t;
            if (!e.colour.isValid())
                e.colour = Qt::black;
            break;
        }
        case Kind::Then: {
            const auto t = textArgument(0);
            if (!t || !exactly(1))
                return fail(n, usage);
            e.text = *t;
            break;
        }
        case Kind::Letter: {
            const auto v = numbersFrom(1, 3);
            if (arguments.empty() || !v || !exactly(4))
                return fail(n, usage);
            if (!letterId.match(arguments[0].text).hasMatch())
                return fail(n, QStringLiteral("\"%1\" is not a Tamlo letter such as A-1").arg(arguments[0].text));
            e.name = arguments[0].text;
            // A letter's box is a square of side SIZE, placed with its top-left corner at X,Y.
            e.box = QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[2]);
            if (!e.colour.isValid())
                e.colour = Qt::black;
            break;
        }
        case Kind::Key: {
            const auto v = numbersFrom(1, 4);
            if (arguments.empty() || !v || !exactly(5))
                return fail(n, usage);
            const QString &k = arguments[0].text;
            // One capital letter; the key's label is kept in name.
            if (k.size() != 1 || k[0] < u'A' || k[0] > u'Z')
                return fail(n, QStringLiteral("\"%1\" is not a key A to Z").arg(k));
            e.name = k;
            e.box = QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
            break;
        }
        case Kind::Keyboard:
        case Kind::Box:
        case Kind::Ellipse: {
            const auto v = numbersFrom(0, 4);
            if (!v || !exactly(4))
                return fail(n, usage);
            e.box = QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
            break;
        }
        case Kind::Character: {
            const auto v = numbersFrom(1, 3);
            if (arguments.empty() || !v || !exactly(4))
                return fail(n, usage);
            // One UTF-16 unit or a surrogate pair counts as one character; anything longer is
            // refused.
            if (arguments[0].text.size() != 1 &&
                !(arguments[0].text.size() == 2 && arguments[0].text[0].isHighSurrogate()))
                return fail(n, QStringLiteral("\"%1\" is not one character").arg(arguments[0].text));
            e.name = arguments[0].text;
            e.box = QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[2]);
            if (!e.colour.isValid())
                e.colour = Qt::black;
            break;
        }
        // Every argument is a place resolved once the page is read, so points may name keys or
        // boxes drawn later. A curved line takes at most 4 points.
        case Kind::Line:
        case Kind::Polygon: {
            const std::size_t least = e.kind == Kind::Line ? 2 : 3;
            if (arguments.size() < least)
                return fail(n, usage);
            for (const Token &t : arguments) {
                if (t.quoted)
                    return fail(n, usage);
                places << t.text;
            }
            if (e.curved && places.size() > 4)
                return fail(n, QStringLiteral("a curved line goes through 3 or 4 points: start, bends, end"));
            break;
        }
        // The centre is a place resolved later; the radius, start and span are plain numbers.
        case Kind::Arc: {
            const auto v = numbersFrom(1, 3);
            if (arguments.empty() || arguments[0].quoted || !v || !exactly(4))
                return fail(n, usage);
            places << arguments[0].text;
            e.radius = (*v)[0];
            e.from = (*v)[1];
            e.span = (*v)[2];
            break;
        }
        case Kind::Path: {
            const auto d = textArgument(0);
            if (!d || !exactly(1))
                return fail(n, usage);
            // The SVG text is only checked here and kept whole in name for drawing.
            if (!parseSvgPath(*d))
                return fail(n, QStringLiteral("the path is not of the commands M, L, Q, C and Z with numbers"));
            e.name = *d;
            break;
        }
        // Circles get a fixed count of 3 so that they pass the spike check meant for bursts.
        case Kind::Circle:
        case Kind::Burst: {
            // Round things stand on their centre, a point, and a radius.
            const auto r = numberArgument(1);
            const auto count = e.kind == Kind::Burst ? numberArgument(2) : std::optional<double>(3);
            if (!r || !count || !exactly(e.kind == Kind::Burst ? 3 : 2) || arguments[0].quoted)
                return fail(n, usage);
            if (*count < 3 || *count > 400)
                return fail(n, QStringLiteral("a burst has from 3 to 400 spikes"));
            e.radius = *r;
            e.count = int(*count);
            // A burst without inner= gets inner spikes at 0.6 of the radius. Since these checks
            // run for circles too, they apply to inner= and jag= given to either kind.
            if (e.kind == Kind::Burst && e.inner <= 0)
                e.inner = 0.6;
            if (e.inner >= 1 || e.jag > 1)
                return fail(n, QStringLiteral("inner= is a share of the radius below 1, jag= from 0 to 1"));
            // A centre given as X,Y is known now, so that the shape may be named.
            if (const auto centre = Anchors().point(arguments[0].text, &fault))
                e.box = QRectF(centre->x() - *r, centre->y() - *r, 2 * *r, 2 * *r);
            else if (id)
                return fail(n, QStringLiteral("a shape named with id= has its centre as X,Y"));
            else
                places << arguments[0].text;
            // The failed lookup on the empty Anchors wrote a message into fault, and it is not
            // wanted.
            fault.clear();
            break;
        }
        // Widths and heights are comma lists of positive numbers, at most 100 each. For example,
        // 40,60,40 and 20,20 give a box 140 wide and 40 high at X,Y.
        case Kind::Table: {
            const auto xy = numbersFrom(0, 2);
            if (!xy || !exactly(4))
                return fail(n, usage);
            for (int k : {2, 3}) {
                std::vector<double> &out = k == 2 ? e.columns : e.rows;
                for (const QString &item : arguments[std::size_t(k)].text.split(u',')) {
                    const auto v = number(item);
                    if (!v || *v <= 0)
                        return fail(n, usage + u" (widths and heights as numbers joined by commas)");
                    out.push_back(*v);
                }
                if (out.size() > kMostTableLines)
                    return fail(n, QStringLiteral("a table has at most %1 columns and %1 rows").arg(kMostTableLines));
            }
            double w = 0, h = 0;
            for (double c : e.columns)
                w += c;
            for (double r : e.rows)
                h += r;
            e.box = QRectF((*xy)[0], (*xy)[1], w, h);
            break;
        }
        case Kind::Spell: {
            const auto t = textArgument(0);
            const auto v = numbersFrom(1, 3);
            if (!t || t->isEmpty() || !v || !exactly(4))
                return fail(n, usage);
            e.name = *t;
            e.box = QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[2]);
            // A spelled word is framed in red and written in black unless frame= or colour= say
            // otherwise.
            if (!e.frame.isValid())
                e.frame = Qt::red;
            if (!e.colour.isValid())
                e.colour = Qt::black;
            break;
        }
        case Kind::Fragment: {
            // The chart name is Show_ followed by one capital letter; the letter goes in text and
            // the chart in name for fragmentEntries in check.
            static const QRegularExpression chart(QStringLiteral("^Show_[A-Z]$"));
            const auto v = numbersFrom(2, 4);
            if (!v || !exactly(6) || arguments[0].quoted || arguments[1].quoted)
                return fail(n, usage);
            if (!chart.match(arguments[0].text).hasMatch())
                return fail(n,
                            QStringLiteral("\"%1\" is not a conversion chart such as Show_A").arg(arguments[0].text));
            if (!letterId.match(arguments[1].text).hasMatch())
                return fail(n, QStringLiteral("\"%1\" is not a Tamlo letter such as A-1").arg(arguments[1].text));
            e.name = arguments[0].text;
            e.text = arguments[1].text;
            e.box = QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
            break;
        }
        case Kind::Radicals: {
            // "11" gives the range 11 to 11, and "11-17" gives 11 to 17; a count of 0 or a
            // descending range is refused.
            static const QRegularExpression counts(QStringLiteral("^([0-9]+)(?:-([0-9]+))?$"));
            const auto m =
                arguments.empty() || arguments[0].quoted ? QRegularExpressionMatch() : counts.match(arguments[0].text);
            const auto v = numbersFrom(1, 4);
            if (!m.hasMatch() || !v || !exactly(5))
                return fail(n, usage + u" (STROKES: a stroke count, or two joined by -, such as 11-17)");
            e.strokesFrom = m.captured(1).toInt();
            e.strokesTo = m.hasCaptured(2) ? m.captured(2).toInt() : e.strokesFrom;
            if (e.strokesFrom < 1 || e.strokesTo < e.strokesFrom)
                return fail(n, QStringLiteral("the stroke counts %1 go up from 1").arg(arguments[0].text));
            e.box = QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
            break;
        }
        // Only the picture catalogue is consulted here. Whether the book holds that page is left
        // to check, because it may come from a later file.
        case Kind::Show: {
            if (!exactly(5) || arguments[0].quoted)
                return fail(n, usage);
            e.name = arguments[0].text;
            const Picture *picture = pictureFor(e.name.toStdString());
            if (!picture || !pageFamily(picture->family))
                return fail(n, QStringLiteral("%1 is not the name of a page picture").arg(e.name));
            for (std::size_t i = 1; i < 5; ++i) {
                if (arguments[i].quoted)
                    return fail(n, usage);
                places << arguments[i].text;
            }
            break;
        }
        }

        // Ids are registered as soon as the element is read, using its box, so later lines can
        // place against them. Derived names contain a colon, which an id cannot, so only whole ids
        // can clash.
        if (id) {
            if (anchors.has(*id))
                return fail(n, QStringLiteral("the name %1 is given twice").arg(*id));
            anchors.add(*id, e.box);
            if (e.kind == Kind::Keyboard)
                for (const auto &[key, box] : keyboardKeys(e.box))
                    anchors.add(*id + u':' + key, box);
            if (e.kind == Kind::Fragment) {
                // The Tamlo letter, each entry's character and its two code letters.
                const FragmentLayout layout = fragmentLayout(e.box, e.rowCount);
                anchors.add(*id + u":letter", layout.letter);
                for (const FragmentCell &cell : layout.cells) {
                    const QString at = *id + QStringLiteral(":r%1c%2").arg(cell.row).arg(cell.column);
                    anchors.add(at, cell.character);
                    anchors.add(at + u"k1", cell.code[0]);
                    anchors.add(at + u"k2", cell.code[1]);
                }
            }
            // Table cells are numbered from 1, so t:r1c1 is the top-left cell; each cell's offset
            // is the sum of the widths and heights before it.
            if (e.kind == Kind::Table) {
                double y = e.box.top();
                for (std::size_t r = 0; r < e.rows.size(); ++r) {
                    double x = e.box.left();
                    for (std::size_t c = 0; c < e.columns.size(); ++c) {
                        anchors.add(*id + QStringLiteral(":r%1c%2").arg(r + 1).arg(c + 1),
                                    QRectF(x, y, e.columns[c], e.rows[r]));
                        x += e.columns[c];
                    }
                    y += e.rows[r];
                }
            }
        }
        // Decided before the default colour below: a shape gets an outline when its width is above
        // 0 and it either names a colour or has no fill. A filled shape without colour= therefore
        // gets no outline.
        if (e.kind == Kind::Box || e.kind == Kind::Circle || e.kind == Kind::Ellipse || e.kind == Kind::Polygon ||
            e.kind == Kind::Path || e.kind == Kind::Burst)
            e.outlined = e.width > 0 && (e.colour.isValid() || e.fill.kind == PageFill::None);
        if (!e.colour.isValid())
            e.colour = Qt::black;
        // The label follows the element's final colour unless label-colour= was given.
        if (!e.labelColour.isValid())
            e.labelColour = e.colour;
        if (grammar->kind == Kind::Text || grammar->kind == Kind::Then)
            lastText = e;
        else
            lastText.reset();
        // The index is taken before the push, so it is exactly the slot the element is about to
        // occupy.
        if (!places.isEmpty())
            pending.push_back({page->elements.size(), n, places});
        page->elements.push_back(std::move(e));
    }
    // A file of only blank lines and comments has no page and is refused.
    if (!page) {
        *error = fileName + u": has no page line";
        return std::nullopt;
    }
    // Each queued place is resolved against every name in the file and appended to points in the
    // order written; the first bad place fails with its own line number.
    for (const Pending &p : pending)
        for (const QString &place : p.places) {
            QString fault;
            const auto point = anchors.point(place, &fault);
            if (!point)
                return fail(p.line, fault);
            PageElement &e = page->elements[p.element];
            e.points.push_back(*point);
            // Circles and bursts queue only their centre, so their box is built here from the
            // resolved point and the radius.
            if (e.kind == Kind::Circle || e.kind == Kind::Burst)
                e.box = QRectF(point->x() - e.radius, point->y() - e.radius, 2 * e.radius, 2 * e.radius);
        }
    return book;
}

// nullptr when the book has no page of that name.
const Page *PageBook::page(const QString &name) const
{
    const auto it = m_pages.find(name);
    return it == m_pages.end() ? nullptr : &it->second;
}

// False both for a page without show elements and for a name the book does not hold.
bool PageBook::showsAnother(const QString &name) const
{
    const Page *p = page(name);
    return p && std::any_of(p->elements.begin(), p->elements.end(),
                            [](const PageElement &e) { return e.kind == Kind::Show; });
}

// A depth-first walk with an explicit stack. The target is compared before the lookup, so shows(A,
// A) is true at once. The seen set stops loops such as A showing B and B showing A.
bool PageBook::shows(const QString &from, const QString &target) const
{
    // Every page that "from" shows, however far in.
    std::set<QString> seen;
    std::vector<QString> next{from};
    while (!next.empty()) {
        const QString name = next.back();
        next.pop_back();
        if (name == target)
            return true;
        const Page *p = page(name);
        if (!p || !seen.insert(name).second)
            continue;
        for (const PageElement &e : p->elements)
            if (e.kind == Kind::Show)
                next.push_back(e.name);
    }
    return false;
}

// Gathers every fault rather than stopping at the first, each prefixed with the file and line of
// its element.
QStringList PageBook::check(const Alphabet &alphabet, StrokeOutlines &outlines) const
{
    QStringList faults;
    for (const auto &[name, page] : m_pages) {
        for (const PageElement &e : page.elements) {
            const QString where = page.file + u':' + QString::number(e.line) + u": ";
            if (e.kind == Kind::Letter && !alphabet.letter(e.name))
                faults << where + QStringLiteral("there is no Tamlo letter %1").arg(e.name);
            if (e.kind == Kind::Show) {
                if (!this->page(e.name))
                    faults << where + QStringLiteral("there is no page %1 to show").arg(e.name);
                else if (shows(e.name, name))
                    faults << where + QStringLiteral("%1 would show %2 inside itself").arg(e.name, name);
            }
            if (e.kind == Kind::Spell) {
                for (const QString &character : spelledCharacters(e.name)) {
                    const QStringList *letters = m_spellings.letters(character);
                    // Only characters that are letters need a spelling, so spaces and punctuation
                    // without one pass silently.
                    if (!letters && character.front().isLetter())
                        faults << where + QStringLiteral("%1 has no spelling").arg(character);
                    for (const QString &id : letters ? *letters : QStringList())
                        if (!alphabet.letter(id))
                            faults << where + QStringLiteral("%1 is spelled with %2, which is no Tamlo letter")
                                                  .arg(character, id);
                }
                continue;
            }
            // Chart fragments and radical tables are checked once the book has the
            // charts and the list of radicals they are drawn from.
            if (e.kind == Kind::Fragment && !m_charts.charts().empty()) {
                const Chart *chart = m_charts.chart(e.name);
                const auto rows = fragmentEntries(e, m_charts);
                if (!chart)
                    faults << where + QStringLiteral("there is no chart %1").arg(e.name);
                else if (rows.empty())
                    faults << where + QStringLiteral("%1 has no entries of %2").arg(e.name, e.text);
                else if (int(rows.size()) < e.rowCount)
                    faults << where + QStringLiteral("%1 has only %2 rows of %3, not %4")
                                          .arg(e.name)
                                          .arg(rows.size())
                                          .arg(e.text)
                                          .arg(e.rowCount);
                for (const auto &row : rows)
                    for (const ChartEntry *entry : row)
                        outlines.strokes(entry->character);
                continue;
            }
            // Skipped until the list of radicals is loaded; radicalTableFault returns an empty
            // text when the table is sound.
            if (e.kind == Kind::Radicals && !m_radicals.forms().empty()) {
                if (const QString fault = radicalTableFault(e, m_radicals); !fault.isEmpty())
                    faults << where + fault;
                continue;
            }
            if (e.kind != Kind::Character)
                continue;
            const auto &strokes = outlines.strokes(e.name);
            if (!strokes) {
                if (!e.strokeColours.empty())
                    faults << where +
                                  QStringLiteral("%1 has no outline, so its strokes cannot be coloured").arg(e.name);
                continue;
            }
            // Stroke numbers count from 0, so a character whose outline has 5 strokes accepts 0 to
            // 4.
            for (const StrokeColour &s : e.strokeColours)
                for (int i : s.strokes)
                    if (i >= int(strokes->size()))
                        faults << where + QStringLiteral("%1 has %2 strokes, no stroke %3")
                                              .arg(e.name)
                                              .arg(strokes->size())
                                              .arg(i);
        }
    }
    // Faults gathered while loading radicals and those of the radical list itself come after the
    // per-element faults.
    faults << m_radicalFaults << m_radicals.check(alphabet);
    return faults;
}

} // namespace tutor::assets
