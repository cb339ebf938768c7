#include "tryrecord.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace tutor::training {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
constexpr int kLastSlip = int(Slip::Other);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar (Howard
// Hinnant's algorithm).
constexpr qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return qint64(era) * 146097 + doe - 719468;
}

// The times a log can hold: four-digit years.
constexpr qint64 kEarliest = daysFromCivil(0, 1, 1) * kMsPerDay;
constexpr qint64 kLatest = daysFromCivil(10000, 1, 1) * kMsPerDay - 1;

bool isScalarValue(char32_t c)
{
    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool isKey(QChar k)
{
    return k >= u'A' && k <= u'Z';
}

QString inColumn(const char *column, const QString &what)
{
    return QString::fromLatin1(column) + u' ' + what;
}

} // namespace

bool validFocus(const QString &focus)
{
    if (focus.isEmpty())
        return true;
    if (focus.size() == 5 && focus.startsWith(u"key:") && isKey(focus.back()))
        return true;
    if (focus.size() == 7 && focus.startsWith(u"chart:") && isKey(focus.back()))
        return true;
    if (focus.startsWith(u"group:")) {
        const QStringView name = QStringView(focus).mid(6);
        return std::any_of(std::begin(kGroupNames), std::end(kGroupNames),
                           [&](const char16_t *g) { return name == QStringView(g); });
    }
    return false;
}

QString problemOf(const Try &t)
{
    if (t.shownAt < kEarliest || t.shownAt > kLatest)
        return inColumn("shown_at", u"欄的時間超出 0000 至 9999 年"_s);
    if (!isScalarValue(t.character))
        return inColumn("character", u"欄應只有一個字"_s);
    if (t.keys.isEmpty())
        return inColumn("keys", u"欄是空的"_s);
    if (!std::all_of(t.keys.begin(), t.keys.end(), isKey))
        return inColumn("keys", u"欄只可以是 A 至 Z"_s);
    if (std::any_of(t.gaps.begin(), t.gaps.end(), [](int g) { return g < 0; }))
        return inColumn("gaps", u"欄的數字無效"_s);
    if (t.gaps.size() != t.keys.size())
        return inColumn("gaps", u"欄的數字與按鍵數目不符"_s);
    if (int(t.slip) < 0 || int(t.slip) > kLastSlip)
        return inColumn("slip", u"欄的數字無效"_s);
    if (t.right != (t.slip == Slip::None))
        return u"right 與 slip 不符：答對時 slip 是 0，答錯時不是 0"_s;
    if (!validFocus(t.focus))
        return inColumn("focus", u"欄應是空的，或 key:、chart: 加一個 A 至 Z 的鍵，或 group: 加一個顏色組的名稱"_s);
    return {};
}

} // namespace tutor::training
