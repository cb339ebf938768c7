/*
 * Judges the keys typed at a card against its accepted codes and, at the first wrong key, names
 * the likely slip. judge checks each longer prefix of the keys until no accepted code begins with
 * it. It then records the wrong key and the code letter it replaced, and tries the slips in a
 * fixed order: a swapped two-letter code, a Cangjie second letter, a shape's chart key, a keyboard
 * neighbour, and otherwise Other. placeOf gives each letter a row and a staggered position, which
 * neighbours compares. shapeChart reads the assets' chart mentions.
 */
#include "judge.h"

#include "codes.h"

#include <array>
#include <cmath>
#include <optional>

namespace tutor::training {

using namespace Qt::StringLiterals;

namespace {

struct Place
{
    int row;
    double x;
};

std::optional<Place> placeOf(QChar key)
{
    // The rows start a quarter and seven eighths of a key further right.
    static const std::array<QString, 3> rows{u"QWERTYUIOP"_s, u"ASDFGHJKL"_s, u"ZXCVBNM"_s};
    static const std::array<double, 3> offsets{0.0, 240.0 / 840.0, 720.0 / 840.0};
    for (int r = 0; r < 3; ++r) {
        const qsizetype i = rows[std::size_t(r)].indexOf(key);
        // indexOf gives -1 for a key on no row, such as a digit, so placeOf then returns nullopt.
        if (i >= 0)
            return Place{r, double(i) + offsets[std::size_t(r)]};
    }
    return std::nullopt;
}

// The key typed instead of the letter at the place: the key of a conversion chart
// that shows the character itself, or the shape the letter's radical is made of.
QChar shapeChart(const Card &card, QChar typed, QChar letter)
{
    // This first check takes the typed key when any chart mention of the card's own character
    // names it, whatever letter was expected.
    for (const assets::ChartMention &m : assets::chartMentions(card.character))
        if (m.key == typed)
            return typed;
    const QChar radical = assets::quickRadical(letter);
    if (radical.isNull())
        return {};
    // For the radical, both the mention's key and its code must match, the code being the expected
    // letter.
    for (const assets::ChartMention &m : assets::chartMentions(radical.unicode()))
        if (m.key == typed && m.code == QString(letter))
            return typed;
    return {};
}

} // namespace

bool neighbours(QChar a, QChar b)
{
    const std::optional<Place> p = placeOf(a);
    const std::optional<Place> q = placeOf(b);
    // A key is never its own neighbour, and a key off the three letter rows never has one.
    if (!p || !q || a == b)
        return false;
    if (p->row == q->row)
        return std::abs(p->x - q->x) < 1.5;
    // Example: A sits at (1, 0.286) and Q at (0, 0), a difference of 0.286, so they are
    // neighbours; A and E differ by 1.714, so they are not.
    return std::abs(p->row - q->row) == 1 && std::abs(p->x - q->x) < 1.0;
}

Judgement judge(const Card &card, const QString &keys)
{
    Judgement j;
    const QString &code = card.code;
    // Right so far while some accepted code begins with the keys.
    int wrongAt = -1;
    // A prefix equal to an accepted code returns Right at once, even when more keys follow it.
    for (int i = 0; i < keys.size() && wrongAt < 0; ++i) {
        const QString typed = keys.left(i + 1);
        bool some = false;
        for (const QString &accepted : card.accepted) {
            if (accepted == typed) {
                j.state = Judgement::State::Right;
                return j;
            }
            some = some || accepted.startsWith(typed);
        }
        if (!some)
            wrongAt = i;
    }
    // Every prefix still begins some accepted code, so the state stays Pending.
    if (wrongAt < 0)
        return j;

    j.state = Judgement::State::Wrong;
    j.typed = keys[wrongAt];
    // Only 0 or 1: a wrong key anywhere after the first counts as the last place.
    j.position = wrongAt == 0 ? 0 : 1;
    // Clamped to the code's last letter, so a wrong third key on a two-letter code is compared
    // with its second letter.
    j.expected = code[std::min<qsizetype>(wrongAt, code.size() - 1)];

    // Example: code "AB" and the keys begin with B.
    if (wrongAt == 0 && code.size() == 2 && j.typed == code[1] && code[0] != code[1]) {
        j.slip = Slip::Swapped;
        return j;
    }
    // WholeCangjie needs the keys after the wrong one, since it asks whether all of the Cangjie
    // code was typed.
    if (wrongAt == 1 && card.cangjie.size() > 2 && j.typed == card.cangjie[1]) {
        j.slip = keys.startsWith(card.cangjie) ? Slip::WholeCangjie : Slip::CangjieSecond;
        return j;
    }
    if (const QChar chart = shapeChart(card, j.typed, j.expected); !chart.isNull()) {
        j.slip = Slip::ShapeKey;
        j.chart = chart;
        return j;
    }
    if (neighbours(j.typed, j.expected)) {
        j.slip = Slip::Neighbour;
        return j;
    }
    j.slip = Slip::Other;
    return j;
}

} // namespace tutor::training
