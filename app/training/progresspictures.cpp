/*
 * Draws the training's progress pages with a QPainter and describes the same figures in words.
 * drawProgress saves the painter, draws the page's title, hands a read-only ProgressFigures to one
 * drawing routine per ProgressPage, and restores the painter. Each routine lays itself out inside
 * the given size and, where the figures are empty, draws a message in place of its chart. Every
 * text goes through Canvas, which also records the string and its drawn box when the caller passes
 * a list. describeProgress builds one sentence per figure for the same page, and progressTitle
 * gives the heading that both use.
 */
#include "progresspictures.h"

#include "codes.h"
#include "trainingstyle.h"
#include "words.h"

#include <QDate>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tutor {

using namespace Qt::StringLiterals;
using training::Progress;
using training::Reviews;
using namespace trainingstyle;
using words::seconds;

namespace {

// On the training's dark ground. The series take the Okabe-Ito colours and the heat
// maps the viridis scale: both are told apart by learners who do not see red and
// green, and the heat maps also by lightness alone.
const QColor kGrid(0x3A, 0x3F, 0x48);
const QColor kEmpty(0x2A, 0x2E, 0x36);
const QColor kSky(0x56, 0xB4, 0xE9);
const QColor kOrange(0xE6, 0x9F, 0x00);
const QColor kGreen(0x00, 0x9E, 0x73);
const QColor kYellow(0xF0, 0xE4, 0x42);

// Each row is a NUL-terminated letter string. drawHeat stops at the terminator, so the rows may
// differ in length. The first row needs ten letters plus the NUL, which sets the width of 11.
const char kRows[3][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Row offsets are counted in keys: drawHeat multiplies them by the key's width plus the gap.
const double kRowIndent[3] = {0, 0.3, 0.8};

// The painter, and the list the texts drawn go to where the caller keeps one.
struct Canvas
{
    QPainter &p;
    // May be null. Text is then drawn but not recorded.
    QList<DrawnText> *texts;

    // drawText's fourth argument returns the box the text took in the painter's logical
    // coordinates. Mapping it through the current transform records where the text really landed,
    // even when the caller has translated or scaled the painter.
    void text(const QRectF &box, int flags, const QString &s) const
    {
        QRectF drawn;
        p.drawText(box, flags, s, &drawn);
        if (texts)
            texts->append({s, p.transform().mapRect(drawn)});
    }
};

QString percent(double x)
{
    // Rounds to a whole percent: 0.876 gives "88%".
    return QString::number(qRound(x * 100)) + u'%';
}

QString dateOf(qint64 day)
{
    // The day is a Julian day number. Only the day and the month are shown, day first, with no
    // year.
    const QDate d = QDate::fromJulianDay(day);
    return u"%1/%2"_s.arg(d.day()).arg(d.month());
}

// The viridis scale from 0 to 1.
QColor viridis(double x)
{
    static const QColor stops[] = {QColor(0x44, 0x01, 0x54), QColor(0x3B, 0x52, 0x8B), QColor(0x21, 0x91, 0x8C),
                                   QColor(0x5D, 0xC8, 0x63), QColor(0xFD, 0xE7, 0x25)};
    // The input is clamped to 0–1 and scaled to 0–4, one unit per pair of stops. The index is
    // capped at 3, so 1.0 ends at the last stop with t = 1 instead of reading past the array.
    // Example: 0.6 becomes 2.4, so i = 2 and t = 0.4, 40 % of the way from the third stop to the
    // fourth.
    x = std::clamp(x, 0.0, 1.0) * 4;
    const int i = std::min(3, int(x));
    const double t = x - i;
    const QColor &a = stops[i];
    const QColor &b = stops[i + 1];
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor inkOn(const QColor &ground)
{
    // Rec. 709 luma weights applied to the stored components. Grounds brighter than 0.45 get black
    // ink, darker ones white, so figures stay readable on both ends of the viridis scale.
    const double luminance = 0.2126 * ground.redF() + 0.7152 * ground.greenF() + 0.0722 * ground.blueF();
    return luminance > 0.45 ? Qt::black : Qt::white;
}

void title(const Canvas &c, ProgressPage page, const QSizeF &size)
{
    QPainter &p = c.p;
    p.setPen(kText);
    p.setFont(chinese(17, true));
    // Leaves 140 px at the right of the title free.
    c.text(QRectF(16, 4, size.width() - 140, 26), Qt::AlignLeft | Qt::AlignVCenter, progressTitle(page));
}

void nothingYet(const Canvas &c, const QSizeF &size, const QString &what)
{
    QPainter &p = c.p;
    p.setPen(kQuiet);
    p.setFont(chinese(15));
    // Word-wrapped and centred in everything below the title's band.
    c.text(QRectF(16, 40, size.width() - 32, size.height() - 50), Qt::AlignCenter | Qt::TextWordWrap, what);
}

// A swatch and its label, from the right; returns the left edge it reached.
qreal legend(const Canvas &c, qreal right, qreal y, const QColor &colour, bool line, const QString &label)
{
    QPainter &p = c.p;
    p.setFont(chinese(12));
    const qreal w = QFontMetricsF(p.font()).horizontalAdvance(label);
    p.setPen(kText);
    // The label's box is one pixel wider than its measured advance, so rounding does not clip it.
    c.text(QRectF(right - w, y, w + 1, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
    const QRectF swatch(right - w - 20, y + 4, 14, 8);
    if (line) {
        p.setPen(QPen(colour, 2.5));
        p.drawLine(QPointF(swatch.left(), swatch.center().y()), QPointF(swatch.right(), swatch.center().y()));
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(swatch.center(), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
    } else {
        p.fillRect(swatch, colour);
    }
    // The 14 px are the space before the next pair. Callers chain legends from the right edge
    // leftwards, passing each result back in as `right`.
    return swatch.left() - 14;
}

double niceCeiling(double x)
{
    // Returns the first listed step at or above x, so everything up to 5 rounds to 5 and 33 rounds
    // to 40. Above 200 the code rounds up to the next hundred: 230 gives 300.
    for (const double step : {5.0, 10.0, 20.0, 30.0, 40.0, 60.0, 80.0, 100.0, 150.0, 200.0})
        if (x <= step)
            return step;
    return std::ceil(x / 100) * 100;
}

// Dates under the days from first to today, `top` down: at most seven, evenly, the
// last today's.
template<typename XOf>
void dates(const Canvas &c, qint64 first, qint64 today, qreal top, XOf xOf)
{
    c.p.setPen(kQuiet);
    c.p.setFont(sans(10));
    // The interval comes from integer division of the span plus seven. For a span of 20 days,
    // every = 27 / 7 = 3, and labels fall 0, 3, … 18 days back: seven in all. Counting starts from
    // today, so today is always labelled.
    const int every = std::max(1, int(today - first + 7) / 7);
    for (qint64 day = today; day >= first; day -= every)
        c.text(QRectF(xOf(day) - 24, top, 48, 14), Qt::AlignCenter, dateOf(day));
}

void drawSpeed(const Canvas &c, const ProgressFigures &f, const QSizeF &size)
{
    QPainter &p = c.p;
    // Without any day there is no first day to scale from, so no axes are drawn.
    if (f.days.empty()) {
        nothingYet(c, size, u"練習過後，這裏會畫出每日每分鐘打對多少個碼、準確率和回想時間。"_s);
        return;
    }
    qreal x = size.width() - 16;
    x = legend(c, x, 30, kGreen, true, u"回想中位（秒）"_s);
    x = legend(c, x, 30, kOrange, true, u"準確率"_s);
    legend(c, x, 30, kSky, false, u"每分鐘碼數"_s);

    const qreal left = 44;
    const qreal right = size.width() - 44;
    // The upper box holds the bars and the accuracy line on two axes that share one grid. The 52
    // px strip below it holds recall. The 92 px kept back cover the 16 px gap, that strip and the
    // dates.
    const QRectF top(left, 56, right - left, size.height() - 56 - 92);
    const QRectF bottom(left, top.bottom() + 16, right - left, 52);
    const qint64 first = f.days.front().day;
    // One column per calendar day from the first listed day to today, inclusive. xOf gives each
    // column's centre. Example: first nine days before today and a box 500 px wide give n = 10 and
    // step = 50, with today at left + 475.
    const int n = int(f.today - first + 1);
    const qreal step = top.width() / n;
    auto xOf = [&](qint64 day) { return left + (double(day - first) + 0.5) * step; };

    double fastest = 0;
    int slowest = 0;
    for (const auto &d : f.days) {
        fastest = std::max(fastest, d.codesPerMinute);
        // Recall figures are thousandths of a second, as the divisions by 1000 below show.
        slowest = std::max(slowest, d.medianRecall);
    }
    // Starts at 1 and only days with tries lower it, so a page with no tries keeps a floor of 60
    // %.
    double leastAccurate = 1;
    for (const auto &d : f.days)
        if (d.tries > 0)
            leastAccurate = std::min(leastAccurate, d.accuracy);
    // Accuracy from the fifth (0, 20, 40 or 60 %) at least 5 % below the least accurate day's.
    const double accuracyFloor = std::clamp(std::floor((leastAccurate - 0.05) * 5) / 5, 0.0, 0.6);
    // For example, a least accurate day of 0.83 gives floor((0.78) × 5) / 5 = 0.6, while 0.5 gives
    // floor(2.25) / 5 = 0.4. The codes-a-minute top is at least niceCeiling(1) = 5, so a page of
    // zero speeds still has an axis.
    const double cpmTop = niceCeiling(std::max(fastest, 1.0));
    // Whole seconds, at least one: a slowest median of 2300 gives 3 s.
    const double recallTop = std::max(1.0, std::ceil(slowest / 1000.0));

    // Each series on the axis its figures are written on: the axis's low end on its
    // box's bottom line, its high end on the top line, its gridlines between.
    struct Axis
    {
        QRectF box;
        double low;
        double high;
        qreal yOf(double value) const
        {
            // Values outside the axis are pinned to its edges. high always exceeds low here: the
            // tops are at least 5, 1 and 1, and the accuracy floor is at most 0.6.
            return box.bottom() - box.height() * std::clamp((value - low) / (high - low), 0.0, 1.0);
        }
        // The value at gridline `line` of `lines`. With accuracy from 0.6 over four lines this
        // gives 60, 70, 80, 90 and 100 %.
        double at(int line, int lines) const { return low + (high - low) * line / lines; }
    };
    const Axis cpm{top, 0, cpmTop};
    const Axis accuracy{top, accuracyFloor, 1};
    const Axis recall{bottom, 0, recallTop};

    // The grid and the axes' figures: codes a minute on the left, accuracy on the right.
    p.setFont(sans(10));
    // Both top axes use the same box, so gridline i has one height for both. Codes a minute are
    // written at its left end and accuracy at its right.
    for (int i = 0; i <= 4; ++i) {
        const qreal y = cpm.yOf(cpm.at(i, 4));
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(left, y), QPointF(right, y));
        p.setPen(kSky);
        c.text(QRectF(0, y - 8, left - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(cpm.at(i, 4), 'g', 3));
        const qreal ya = accuracy.yOf(accuracy.at(i, 4));
        p.setPen(kOrange);
        c.text(QRectF(right + 6, ya - 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, percent(accuracy.at(i, 4)));
    }
    // Three lines for recall: zero, half the top and the top.
    for (int i = 0; i <= 2; ++i) {
        const qreal y = recall.yOf(recall.at(i, 2));
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(left, y), QPointF(right, y));
        p.setPen(kGreen);
        c.text(QRectF(0, y - 8, left - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(recall.at(i, 2), 'g', 3) + u's');
    }

    // A bar is 70 % of its column, kept between 1.5 and 18 px so it stays visible on long spans
    // and slim on short ones.
    const qreal barWidth = std::clamp(step * 0.7, 1.5, 18.0);
    for (const auto &d : f.days) {
        // Days listed with no tries get no bar.
        if (d.tries == 0)
            continue;
        const qreal y = cpm.yOf(d.codesPerMinute);
        p.fillRect(QRectF(xOf(d.day) - barWidth / 2, y, barWidth, top.bottom() - y), kSky);
    }
    // Lines join days of practice next to each other; a day alone is a dot.
    auto series = [&](const Axis &axis, const QColor &colour, auto value) {
        auto at = [&](const ProgressFigures::DayPoint &d) { return QPointF(xOf(d.day), axis.yOf(value(d))); };
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A point is joined only to the entry just before it in f.days, and only when that entry
        // had tries. Resetting `last` on a day without tries breaks the line there.
        const ProgressFigures::DayPoint *last = nullptr;
        for (const auto &d : f.days) {
            if (d.tries == 0) {
                last = nullptr;
                continue;
            }
            if (last)
                p.drawLine(at(*last), at(d));
            last = &d;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const auto &d : f.days)
            if (d.tries > 0 && (f.days.size() < 40))
                p.drawEllipse(at(d), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
    };
    series(accuracy, kOrange, [](const auto &d) { return d.accuracy; });
    // A day with no recall median is plotted at zero seconds.
    series(recall, kGreen, [](const auto &d) { return d.medianRecall > 0 ? d.medianRecall / 1000.0 : 0.0; });

    // The dates go under the recall strip, the lowest of the boxes.
    dates(c, first, f.today, bottom.bottom() + 4, xOf);
}

// Characters a minute each day: the best timed test a dot, the passages' median a
// line, over the reference lines of the test's marks (15, 20 and 30 a minute).
void drawTyping(const Canvas &c, const ProgressFigures &f, const QSizeF &size)
{
    QPainter &p = c.p;
    if (f.typing.empty()) {
        nothingYet(c, size, u"打過文章或五分鐘測驗後，這裏會畫出每日每分鐘打對多少個字，並以 15、20、30 字的合格線作比較。"_s);
        return;
    }
    qreal x = size.width() - 16;
    x = legend(c, x, 30, kSky, true, u"文章淨速（中位）"_s);
    legend(c, x, 30, kYellow, false, u"測驗（當日最好）"_s);

    const qreal left = 44;
    const qreal right = size.width() - 60;
    const QRectF box(left, 56, right - left, size.height() - 56 - 24);
    const qint64 first = f.typing.front().day;
    const int n = int(f.today - first + 1);
    const qreal step = box.width() / n;
    auto xOf = [&](qint64 day) { return left + (double(day - first) + 0.5) * step; };
    // Starting at 30 keeps the highest reference mark on the chart. The 10 % headroom then rounds
    // up: 30 gives 33 and a top of 40, and 45 gives 49.5 and a top of 60.
    double fastest = 30;
    for (const auto &d : f.typing)
        fastest = std::max({fastest, d.test, d.passage});
    const double top = niceCeiling(fastest * 1.1);
    auto yOf = [&](double v) { return box.bottom() - box.height() * std::clamp(v / top, 0.0, 1.0); };

    p.setFont(sans(10));
    for (int i = 0; i <= 4; ++i) {
        const double v = top * i / 4;
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(left, yOf(v)), QPointF(right, yOf(v)));
        p.setPen(kQuiet);
        c.text(QRectF(0, yOf(v) - 8, left - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'g', 3));
    }
    // The marks, labelled at the right.
    for (const auto &[perMinute, length] : training::kTestMarks) {
        // Each mark pairs a speed with a length. Only the speed matters on this chart.
        Q_UNUSED(length)
        p.setPen(QPen(kOrange, 1.2, Qt::DashLine));
        p.drawLine(QPointF(left, yOf(perMinute)), QPointF(right, yOf(perMinute)));
        p.setPen(kOrange);
        p.setFont(chinese(11));
        c.text(QRectF(right + 4, yOf(perMinute) - 8, 56, 16), Qt::AlignLeft | Qt::AlignVCenter,
               u"%1 字"_s.arg(perMinute));
    }
    // The passages' line joins days next to each other.
    p.setPen(QPen(kSky, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Same joining rule as the speed page: a day without passages breaks the line.
    const ProgressFigures::TypingDay *last = nullptr;
    for (const auto &d : f.typing) {
        if (d.passages == 0) {
            last = nullptr;
            continue;
        }
        if (last)
            p.drawLine(QPointF(xOf(last->day), yOf(last->passage)), QPointF(xOf(d.day), yOf(d.passage)));
        last = &d;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    for (const auto &d : f.typing)
        if (d.passages > 0)
            p.drawEllipse(QPointF(xOf(d.day), yOf(d.passage)), 2.5, 2.5);
    // The tests: a square each, outlined so it shows on the line.
    for (const auto &d : f.typing)
        if (d.tests > 0) {
            // The outline is drawn in the ground's colour, which separates the square from the
            // line beneath it.
            p.setPen(QPen(kGround, 1.5));
            p.setBrush(kYellow);
            p.drawRect(QRectF(xOf(d.day) - 4, yOf(d.test) - 4, 8, 8));
        }
    p.setBrush(Qt::NoBrush);
    dates(c, first, f.today, box.bottom() + 4, xOf);
}

// The letter keyboard with each key in the colour of its figure. The scale runs from
// no misses to the most missed key's share (at least 10 %), or from the quickest
// key's recall to the slowest's (at least a second apart): the keys that stand out
// are the learner's own worst.
void drawHeat(const Canvas &c, const ProgressFigures &f, const QSizeF &size, bool misses)
{
    QPainter &p = c.p;
    const qreal key = 48;
    const qreal high = 46;
    const qreal gap = 4;
    // Centres the ten-key top row. The lower rows start further right by their indents.
    const qreal left = (size.width() - (10 * key + 9 * gap)) / 2;
    const qreal top = 38;
    // A key has data for the misses page once it has been used, and for the recall page once it
    // has a median.
    auto known = [&](const ProgressFigures::KeyFigure &k) { return misses ? k.uses > 0 : k.medianRecall > 0; };
    // For misses the scale starts at 0 and its top at 10 %, raised to the worst key's rate. For
    // recall, low starts above any plausible median so the first known key replaces it.
    double low = misses ? 0 : 1e9;
    double most = misses ? 0.1 : 0;
    int keysWithData = 0;
    for (const auto &k : f.keys) {
        if (!known(k))
            continue;
        ++keysWithData;
        if (misses) {
            most = std::max(most, k.missRate);
        } else {
            low = std::min(low, double(k.medianRecall));
            most = std::max(most, double(k.medianRecall));
        }
    }
    // The quickest median is floored to a tenth of a second and the range is made at least a
    // second wide. Medians of 1234 and 1800 give a scale of 1200 to 2200. This also keeps the
    // division below from being by zero.
    if (!misses && keysWithData > 0) {
        low = std::floor(low / 100) * 100;
        most = std::max(most, low + 1000);
    }
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; kRows[row][i]; ++i) {
            const QChar letter = QLatin1Char(kRows[row][i]);
            // Precondition: f.keys has one entry per letter, indexed from 'A'.
            const ProgressFigures::KeyFigure &k = f.keys[std::size_t(letter.unicode() - u'A')];
            const QRectF cap(left + (kRowIndent[row] + i) * (key + gap), top + row * (high + gap), key, high);
            // Position on the scale. A miss rate of 0.05 against a top of 0.1 gives 0.5, the
            // scale's middle colour. For keys without data the value is computed but not used.
            const double x = misses ? k.missRate / most : (k.medianRecall - low) / (most - low);
            const QColor ground = known(k) ? viridis(x) : kEmpty;
            QPainterPath rounded;
            rounded.addRoundedRect(cap, 5, 5);
            p.fillPath(rounded, ground);
            const QColor ink = known(k) ? inkOn(ground) : kQuiet;
            p.setPen(ink);
            p.setFont(code(15, true));
            c.text(cap.adjusted(5, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString(letter));
            // Z is drawn without the quickRadical character.
            if (letter != u'Z') {
                p.setFont(chinese(14));
                c.text(cap.adjusted(0, 4, -5, 0), Qt::AlignRight | Qt::AlignTop, QString(assets::quickRadical(letter)));
            }
            p.setFont(sans(13));
            const QString figure = !known(k) ? u"–"_s : misses ? percent(k.missRate) : seconds(k.medianRecall);
            c.text(cap.adjusted(0, 0, 0, -3), Qt::AlignHCenter | Qt::AlignBottom, figure);
        }
    }
    const qreal below = top + 3 * (high + gap) + 6;
    // The keys are already drawn, all in the empty colour. Only the scale is replaced by the
    // message.
    if (keysWithData == 0) {
        p.setPen(kQuiet);
        p.setFont(chinese(13));
        c.text(QRectF(16, below, size.width() - 32, 20), Qt::AlignCenter, u"練習過後，每個鍵會按它的數字著色。"_s);
        return;
    }
    // The scale: dark is few misses or quick, light is many or slow.
    const QRectF bar(left + 60, below + 4, 200, 10);
    // The bar uses the same five viridis stops as the keys, so its ends match the labels drawn
    // beside them.
    QLinearGradient g(bar.topLeft(), bar.topRight());
    for (int i = 0; i <= 4; ++i)
        g.setColorAt(i / 4.0, viridis(i / 4.0));
    p.fillRect(bar, g);
    p.setPen(kText);
    p.setFont(sans(12));
    c.text(QRectF(bar.left() - 64, bar.top() - 4, 58, 18), Qt::AlignRight | Qt::AlignVCenter,
           misses ? u"0%"_s : seconds(int(low)) + u's');
    // For misses the right end shows the scale's top, which is at least 10 %, not necessarily any
    // key's rate.
    c.text(QRectF(bar.right() + 6, bar.top() - 4, 60, 18), Qt::AlignLeft | Qt::AlignVCenter,
           misses ? percent(most) : seconds(int(most)) + u's');
    p.setFont(chinese(12));
    p.setPen(kQuiet);
    c.text(QRectF(bar.right() + 56, bar.top() - 5, size.width() - bar.right() - 60, 20),
           Qt::AlignLeft | Qt::AlignVCenter, misses ? u"每鍵最近 200 次的錯漏"_s : u"首碼在這鍵的回想中位"_s);
}

void keyCap(const Canvas &c, const QRectF &cap, QChar letter, const QColor &edge)
{
    QPainter &p = c.p;
    QPainterPath rounded;
    rounded.addRoundedRect(cap, 4, 4);
    // Light caps with black letters, set apart by the coloured edge, whatever the chart's ground.
    p.fillPath(rounded, QColor(0xF4, 0xF4, 0xF4));
    p.setPen(QPen(edge, 2));
    p.drawPath(rounded);
    p.setPen(Qt::black);
    p.setFont(code(13, true));
    c.text(cap, Qt::AlignCenter, QString(letter));
}

void drawConfusions(const Canvas &c, const ProgressFigures &f, const QSizeF &size)
{
    QPainter &p = c.p;
    std::vector<int> order;
    for (int i = 0; i < 26; ++i)
        if (f.keys[std::size_t(i)].typedMisses > 0)
            order.push_back(i);
    // Most misses first. A stable sort keeps tied keys in alphabetical order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return f.keys[std::size_t(a)].typedMisses > f.keys[std::size_t(b)].typedMisses;
    });
    // The message appears only when both columns would be empty. With one empty, its own column
    // says so.
    if (order.empty() && f.shapeSlips.empty()) {
        nothingYet(c, size, u"未有打錯的鍵。打錯過後，這裏會列出每個鍵最常打成哪個鍵。"_s);
        return;
    }
    const qreal rowHeight = 24;
    const qreal first = 70;
    // Rows that fit below the 70 px line. Both columns are cut to this count.
    const int rows = int((size.height() - first) / rowHeight);
    // `at` gives each column heading's offset from x and needs an entry for every heading.
    auto heading = [&](qreal x, const QString &what, const QStringList &columns, const QList<qreal> &at) {
        p.setPen(kText);
        p.setFont(chinese(13, true));
        c.text(QRectF(x, 32, size.width() / 2 - 20, 18), Qt::AlignLeft | Qt::AlignVCenter, what);
        p.setPen(kQuiet);
        p.setFont(chinese(11));
        for (int i = 0; i < columns.size(); ++i)
            c.text(QRectF(x + at[i], 50, 90, 16), Qt::AlignLeft | Qt::AlignVCenter, columns[i]);
    };
    heading(16, u"每個鍵最常打成"_s, {u"該打"_s, u"打了"_s, u"次數（該鍵共錯）"_s}, {0, 50, 100});
    qreal y = first;
    for (std::size_t i = 0; i < order.size() && int(i) < rows; ++i, y += rowHeight) {
        const QChar right = QChar(u'A' + order[i]);
        const ProgressFigures::KeyFigure &k = f.keys[std::size_t(order[i])];
        keyCap(c, QRectF(16, y, 24, 20), right, kSky);
        p.setPen(kText);
        p.setFont(sans(12));
        c.text(QRectF(42, y, 22, 20), Qt::AlignCenter, u"→"_s);
        // The key most often typed instead, typedCount times out of typedMisses misses of this
        // key.
        keyCap(c, QRectF(66, y, 24, 20), k.typed, kOrange);
        p.setPen(kText);
        p.setFont(chinese(13));
        c.text(QRectF(116, y, 160, 20), Qt::AlignLeft | Qt::AlignVCenter,
               u"%1 次（%2）"_s.arg(k.typedCount).arg(k.typedMisses));
    }
    // The shapes' keys typed for their Quick letters.
    const qreal x = size.width() / 2 + 10;
    // The right half, whose column offsets match the rows drawn below.
    heading(x, u"形狀的鍵打成了速成碼"_s, {u"形在"_s, u"速成"_s, u"次數"_s}, {0, 50, 100});
    if (f.shapeSlips.empty()) {
        p.setPen(kQuiet);
        p.setFont(chinese(13));
        c.text(QRectF(x, first, size.width() - x - 10, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               u"沒有：每個形狀都轉成了它的速成碼。"_s);
        return;
    }
    y = first;
    // The slips are listed in the order given by the figures, not sorted here.
    for (std::size_t i = 0; i < f.shapeSlips.size() && int(i) < rows; ++i, y += rowHeight) {
        const Progress::ShapeSlip &s = f.shapeSlips[i];
        keyCap(c, QRectF(x, y, 24, 20), s.shapeKey, kYellow);
        p.setPen(kText);
        p.setFont(sans(12));
        c.text(QRectF(x + 26, y, 22, 20), Qt::AlignCenter, u"≠"_s);
        keyCap(c, QRectF(x + 50, y, 24, 20), s.quick, kSky);
        p.setPen(kText);
        p.setFont(chinese(13));
        c.text(QRectF(x + 80, y, 20, 20), Qt::AlignCenter, QString(assets::quickRadical(s.quick)));
        c.text(QRectF(x + 100, y, size.width() - x - 106, 20), Qt::AlignLeft | Qt::AlignVCenter,
               u"%1 次"_s.arg(s.count));
    }
}

void drawCalendar(const Canvas &c, const ProgressFigures &f, const QSizeF &size)
{
    QPainter &p = c.p;
    const qreal cell = 14;
    const qreal gap = 3;
    // Centred on the weeks' width, shifted 14 px right to leave room for the weekday labels at the
    // left.
    const qreal left = (size.width() - kCalendarWeeks * (cell + gap)) / 2 + 14;
    const qreal top = 54;
    // Four steps of lightness in one hue, and the goal met marked with a dot as well.
    auto colourOf = [&](int tries) {
        // With a goal of 10: 0 tries is empty, 1–4 the darkest, 5–9 the middle and 10 or more sky.
        // With a goal of 0 every day with tries takes the darkest colour and no dot.
        if (tries == 0)
            return kEmpty;
        if (f.goal > 0 && tries >= f.goal)
            return kSky;
        if (f.goal > 0 && tries * 2 >= f.goal)
            return QColor(0x3A, 0x78, 0x9C);
        return QColor(0x26, 0x4A, 0x60);
    };
    // A day: its colour, and a dot where the goal was met.
    auto drawDay = [&](const QRectF &r, int tries) {
        p.fillRect(r, colourOf(tries));
        if (f.goal > 0 && tries >= f.goal) {
            p.setPen(Qt::NoPen);
            p.setBrush(kGround);
            p.drawEllipse(r.center(), 2.2, 2.2);
            p.setBrush(Qt::NoBrush);
        }
    };
    p.setFont(chinese(11));
    p.setPen(kQuiet);
    const QString weekdays = u"一二三四五六日"_s;
    // Only rows 0, 2, 4 and 6 are labelled, so the labels do not crowd the 14 px rows.
    for (int d = 0; d < 7; d += 2)
        c.text(QRectF(left - 28, top + d * (cell + gap) - 2, 24, cell + 4), Qt::AlignCenter, QString(weekdays[d]));
    int lastMonth = 0;
    // Entry i is the day i after calendarStart, laid out in columns of seven. The first entry is
    // therefore drawn in the top row.
    for (std::size_t i = 0; i < f.calendar.size(); ++i) {
        const qint64 day = f.calendarStart + qint64(i);
        const int week = int(i / 7);
        const int weekday = int(i % 7);
        const QRectF r(left + week * (cell + gap), top + weekday * (cell + gap), cell, cell);
        drawDay(r, f.calendar[i]);
        if (day == f.today) {
            p.setPen(QPen(Qt::white, 1.5));
            p.drawRect(r.adjusted(-1.5, -1.5, 1.5, 1.5));
        }
        const QDate date = QDate::fromJulianDay(day);
        // A month is named above the first column whose top day falls in that month's first seven
        // days. lastMonth starts at 0, which is no month, so the first such column is always
        // labelled. It also stops a month from being named twice.
        if (weekday == 0 && date.month() != lastMonth && date.day() <= 7) {
            lastMonth = date.month();
            p.setPen(kQuiet);
            p.setFont(sans(10));
            c.text(QRectF(r.left(), top - 18, 40, 14), Qt::AlignLeft | Qt::AlignVCenter, u"%1月"_s.arg(date.month()));
            p.setFont(chinese(11));
        }
    }
    // The key to the colours.
    const qreal ky = top + 7 * (cell + gap) + 8;
    qreal kx = left;
    p.setFont(chinese(12));
    // Each entry's tries are chosen to land on one colour. With a goal of 10 they are 0, 1, 5 and
    // 10. (goal + 1) / 2 rounds up, so a goal of 9 gives 5, and 5 × 2 ≥ 9 reaches the middle step.
    // max keeps the entries nonzero when the goal is 0.
    const std::pair<int, QString> keys[] = {{0, u"沒練"_s},
                                            {1, u"未到一半"_s},
                                            {std::max(1, (f.goal + 1) / 2), u"過半"_s},
                                            {std::max(1, f.goal), u"達標"_s}};
    for (const auto &[tries, label] : keys) {
        const QRectF r(kx, ky + 2, cell, cell);
        drawDay(r, tries);
        p.setPen(kText);
        const qreal w = QFontMetricsF(p.font()).horizontalAdvance(label);
        c.text(QRectF(kx + cell + 4, ky, w + 2, cell + 4), Qt::AlignLeft | Qt::AlignVCenter, label);
        // Steps past the square, the label and a 14 px space.
        kx += cell + 4 + w + 14;
    }
    p.setPen(kText);
    p.setFont(chinese(14));
    c.text(QRectF(left, ky + 22, size.width() - left - 16, 20), Qt::AlignLeft | Qt::AlignVCenter,
           u"今日 %1 / %2 次　　連續達標 %3 日　　半年內達標 %4 日"_s.arg(f.todayTries)
               .arg(f.goal)
               .arg(f.streak)
               .arg(f.goalDays));
}

void drawCounts(const Canvas &c, const ProgressFigures &f, const QSizeF &size)
{
    QPainter &p = c.p;
    const std::pair<QString, int> counts[] = {{u"已學"_s, f.learnt}, {u"今日待溫"_s, f.due}, {u"新字"_s, f.fresh}};
    const QColor colours[] = {kSky, kOrange, kGreen};
    // Three equal columns across the width less 16 px each side. Each box drops 12 px to leave a
    // gap.
    const qreal column = (size.width() - 32) / 3;
    for (int i = 0; i < 3; ++i) {
        const QRectF box(16 + i * column, 34, column - 12, 56);
        p.setPen(QPen(colours[i], 2));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(kText);
        p.setFont(chinese(14));
        c.text(box.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, counts[i].first);
        p.setFont(sans(26, true));
        c.text(box.adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(counts[i].second));
    }
    // The reviews of the coming days.
    const QRectF chart(44, 118, size.width() - 60, size.height() - 118 - 22);
    p.setPen(kQuiet);
    p.setFont(chinese(12));
    c.text(QRectF(16, 96, size.width() - 32, 18), Qt::AlignLeft | Qt::AlignVCenter, u"未來兩星期每日要溫的字"_s);
    // An empty forecast counts as zero, since max_element on an empty range has nothing to read.
    const int most = f.forecast.empty() ? 0 : *std::max_element(f.forecast.begin(), f.forecast.end());
    // Whole characters at the middle line too.
    double top = niceCeiling(std::max(most * 1.15, 1.0));
    // Tops under 10 are replaced by an even number, so the middle gridline is a whole count. Most
    // 3 gives 3.45, then niceCeiling 5, replaced by 2 × ceil(1.725) = 4 with 2 at the middle. Most
    // 8 gives 10, which stays. Most 0 gives a top of 2.
    if (top < 10)
        top = std::max(2.0, 2 * std::ceil(most * 1.15 / 2));
    const int n = int(f.forecast.size());
    // With no days the step is the whole width. The bar loop then runs zero times.
    const qreal step = n > 0 ? chart.width() / n : chart.width();
    p.setFont(sans(10));
    for (int i = 0; i <= 2; ++i) {
        const qreal y = chart.bottom() - chart.height() * i / 2;
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(chart.left(), y), QPointF(chart.right(), y));
        p.setPen(kQuiet);
        c.text(QRectF(0, y - 8, chart.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(top * i / 2, 'g', 4));
    }
    for (int i = 0; i < n; ++i) {
        const qreal x = chart.left() + i * step;
        const qreal h = chart.height() * f.forecast[std::size_t(i)] / top;
        // Index 0 is today, drawn in orange. The bars keep 18 % of their column free on each side.
        p.fillRect(QRectF(x + step * 0.18, chart.bottom() - h, step * 0.64, h), i == 0 ? kOrange : kSky);
        p.setPen(kText);
        p.setFont(sans(10));
        // Counts are written only above bars that have height.
        if (f.forecast[std::size_t(i)] > 0)
            c.text(QRectF(x, chart.bottom() - h - 14, step, 14), Qt::AlignCenter,
                   QString::number(f.forecast[std::size_t(i)]));
        p.setPen(kQuiet);
        // Today is named and then every other day is dated, so the labels do not overlap.
        if (i == 0) {
            p.setFont(chinese(11));
            c.text(QRectF(x, chart.bottom() + 3, step, 16), Qt::AlignCenter, u"今日"_s);
        } else if (i % 2 == 0) {
            p.setFont(sans(10));
            c.text(QRectF(x - 6, chart.bottom() + 3, step + 12, 16), Qt::AlignCenter, dateOf(f.today + i));
        }
    }
}

} // namespace

QString progressTitle(ProgressPage page)
{
    // Every page has a title. The empty string after the switch is returned only for a value
    // outside the enum.
    switch (page) {
    case ProgressPage::Speed: return u"每日速度、準確率與回想時間"_s;
    case ProgressPage::Misses: return u"鍵盤熱圖：錯漏"_s;
    case ProgressPage::Recall: return u"鍵盤熱圖：回想時間"_s;
    case ProgressPage::Confusions: return u"打錯了甚麼"_s;
    case ProgressPage::Calendar: return u"練習日曆"_s;
    case ProgressPage::Counts: return u"已學、待溫與新字"_s;
    case ProgressPage::Typing: return u"打文章與測驗：每分鐘字數"_s;
    }
    return {};
}

void drawProgress(QPainter &p, const ProgressFigures &f, ProgressPage page, const QSizeF &size, QList<DrawnText> *texts)
{
    // Saving and restoring keeps the hints, pens, brushes and fonts set by the page routines from
    // reaching the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The same texts list goes to every routine, so one call records the title and the page's
    // texts together.
    const Canvas c{p, texts};
    title(c, page, size);
    switch (page) {
    case ProgressPage::Speed: drawSpeed(c, f, size); break;
    case ProgressPage::Misses: drawHeat(c, f, size, true); break;
    case ProgressPage::Recall: drawHeat(c, f, size, false); break;
    case ProgressPage::Confusions: drawConfusions(c, f, size); break;
    case ProgressPage::Calendar: drawCalendar(c, f, size); break;
    case ProgressPage::Counts: drawCounts(c, f, size); break;
    case ProgressPage::Typing: drawTyping(c, f, size); break;
    }
    p.restore();
}

QString describeProgress(const ProgressFigures &f, ProgressPage page)
{
    // The title is the first part. Each later part is one figure, and all are joined into
    // sentences with a closing mark.
    QStringList out{progressTitle(page)};
    switch (page) {
    case ProgressPage::Speed:
        if (f.days.empty())
            out << u"未有練習。"_s;
        // Days listed with no tries are left out, as they are on the chart.
        for (const auto &d : f.days)
            if (d.tries > 0)
                out << u"%1：%2 次，每分鐘 %3 個碼，準確 %4，回想中位 %5 秒"_s.arg(dateOf(d.day))
                           .arg(d.tries)
                           .arg(d.codesPerMinute, 0, 'f', 1)
                           .arg(percent(d.accuracy), seconds(d.medianRecall));
        break;
    case ProgressPage::Misses:
    case ProgressPage::Recall: {
        // The keys worst first.
        std::vector<int> order;
        for (int i = 0; i < 26; ++i)
            if (page == ProgressPage::Misses ? f.keys[std::size_t(i)].uses > 0
                                             : f.keys[std::size_t(i)].medianRecall > 0)
                order.push_back(i);
        // Worst first, by miss rate or by slowest median. The stable sort keeps tied keys in
        // alphabetical order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const auto &x = f.keys[std::size_t(a)];
            const auto &y = f.keys[std::size_t(b)];
            return page == ProgressPage::Misses ? x.missRate > y.missRate : x.medianRecall > y.medianRecall;
        });
        if (order.empty())
            out << u"未有練習。"_s;
        for (const int i : order) {
            const auto &k = f.keys[std::size_t(i)];
            out << (page == ProgressPage::Misses
                        ? u"%1 鍵 錯 %2（%3 次中 %4 次）"_s.arg(QChar(u'A' + i))
                              .arg(percent(k.missRate))
                              .arg(k.uses)
                              .arg(k.misses)
                        : u"%1 鍵 回想中位 %2 秒"_s.arg(QChar(u'A' + i)).arg(seconds(k.medianRecall)));
        }
        break;
    }
    case ProgressPage::Confusions: {
        bool any = false;
        for (int i = 0; i < 26; ++i) {
            const auto &k = f.keys[std::size_t(i)];
            if (k.typedMisses > 0) {
                any = true;
                out << u"該打 %1，最常打成 %2，%3 次（共錯 %4 次）"_s.arg(QChar(u'A' + i))
                           .arg(k.typed)
                           .arg(k.typedCount)
                           .arg(k.typedMisses);
            }
        }
        for (const auto &s : f.shapeSlips) {
            any = true;
            out << u"形狀在 %1 鍵，速成碼是 %2，打錯 %3 次"_s.arg(s.shapeKey).arg(s.quick).arg(s.count);
        }
        if (!any)
            out << u"未有打錯。"_s;
        break;
    }
    case ProgressPage::Calendar:
        // Days practised are the calendar entries with any tries at all.
        out << u"今日 %1 次，目標 %2 次，連續達標 %3 日，半年內達標 %4 日，練習了 %5 日"_s.arg(f.todayTries)
                   .arg(f.goal)
                   .arg(f.streak)
                   .arg(f.goalDays)
                   .arg(std::count_if(f.calendar.begin(), f.calendar.end(), [](int n) { return n > 0; }));
        break;
    case ProgressPage::Counts: {
        out << u"已學 %1 字，今日待溫 %2 字，新字 %3 字"_s.arg(f.learnt).arg(f.due).arg(f.fresh);
        QStringList days;
        // Starts at index 1, so the list runs from tomorrow; index 0 is today.
        for (std::size_t i = 1; i < f.forecast.size(); ++i)
            days << u"%1 %2 字"_s.arg(dateOf(f.today + qint64(i))).arg(f.forecast[i]);
        out << u"未來要溫：%1"_s.arg(days.join(u"，"_s));
        break;
    }
    case ProgressPage::Typing:
        if (f.typing.empty())
            out << u"未打過文章。"_s;
        for (const auto &d : f.typing) {
            QStringList parts;
            if (d.tests > 0)
                parts << u"測驗最好每分鐘 %1 字"_s.arg(d.test, 0, 'f', 1);
            if (d.passages > 0)
                parts << u"%1 篇文章，淨速中位每分鐘 %2 字"_s.arg(d.passages).arg(d.passage, 0, 'f', 1);
            // A day with neither tests nor passages adds no sentence.
            if (!parts.isEmpty())
                out << dateOf(d.day) + u'：' + parts.join(u'，');
        }
        break;
    }
    return out.join(u"。"_s) + u'。';
}

} // namespace tutor
