// What the learner's progress costs with a year of daily practice (about 200,000
// tries): the log read into the progress (as a start does, on the store's thread),
// each progress picture worked out and drawn the first time and drawn again (as the
// window keeps its figures until the progress changes), at the display area's
// device pixels; and the trainer's choice of the next character with every
// character of the year unlocked and its reviews known.
//
//   QT_QPA_PLATFORM=offscreen bench_progress            (scale 1)
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 bench_progress

#include "progress.h"
#include "application.h"
#include "deck.h"
#include "progresspictures.h"
#include "trainer.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace tutor;
using namespace tutor::training;
using namespace Qt::StringLiterals;

namespace {

class FixedClock final : public Clock
{
public:
    qint64 t = 0;
    qint64 now() const override { return t; }
    qint64 elapsed() const override { return t; }
};

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A year of practice ending now: most days 350 to 800 tries, one day in eight off;
// the characters of the deck in its order, more of them as the weeks go by; a
// learner slowly more accurate and quicker.
std::vector<Try> aYear(const Deck &deck, qint64 now)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit;
    std::vector<Try> out;
    const qint64 day = 24ll * 3600 * 1000;
    for (int d = 0; d < 365; ++d) {
        if (unit(random) < 0.12)
            continue;
        const int tries = 350 + int(unit(random) * 450);
        const int learnt = std::min(int(deck.cards().size()), 8 + d * 9);
        const double skill = d / 365.0;
        qint64 at = now - (365 - d) * day + 10ll * 3600 * 1000;
        for (int i = 0; i < tries; ++i) {
            const Card &card =
                deck.cards()[std::size_t(std::min(learnt - 1, int(std::pow(unit(random), 1.7) * learnt)))];
            at += 1500 + qint64(unit(random) * 3500);
            Try t;
            t.shownAt = at;
            t.character = card.character;
            t.right = unit(random) < 0.78 + 0.17 * skill;
            const int recall = int((2600 - 1500 * skill) * (0.6 + unit(random) * 0.8));
            t.keys = t.right ? card.code : u"Z"_s + card.code;
            t.gaps << recall;
            while (t.gaps.size() < t.keys.size())
                t.gaps << 150 + int(unit(random) * 300);
            t.slip = t.right ? Slip::None : Slip::Other;
            out.push_back(t);
        }
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    const Deck &deck = Deck::builtIn();
    FixedClock clock;
    clock.t = QDateTime::currentMSecsSinceEpoch();
    const std::vector<Try> year = aYear(deck, clock.t);

    QElapsedTimer t;
    t.start();
    Progress progress(deck);
    for (const Try &y : year)
        progress.add(y);
    const double read = ms(t);

    const qreal ratio = app.devicePixelRatio();
    const QSize area(580, 285 - 32);
    QImage image(area * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    auto draw = [&](const ProgressFigures &f, ProgressPage page) {
        image.fill(QColor(0x12, 0x14, 0x18));
        QPainter p(&image);
        drawProgress(p, f, page, QSizeF(area));
    };

    std::printf("bench_progress: a year of practice, %zu tries on %zu days, device pixel ratio %.1f\n", year.size(),
                progress.days().size(), ratio);
    std::printf("  the log read into the progress: %.1f ms\n", read);
    t.start();
    const ProgressFigures figures = progressFigures(progress, clock.t, int(progress.reviews().met()), 50);
    const double worked = ms(t);
    std::printf("  the figures worked out: %.2f ms\n", worked);
    std::printf("  %-34s %10s %10s\n", "picture", "first ms", "again ms");
    double slowestFirst = 0, slowestAgain = 0;
    for (int i = 0; i < kProgressPages; ++i) {
        const auto page = ProgressPage(i);
        // The first showing works the figures out again, as the window does when the
        // progress has changed.
        t.start();
        const ProgressFigures fresh = progressFigures(progress, clock.t, int(progress.reviews().met()), 50);
        draw(fresh, page);
        const double first = ms(t);
        std::vector<double> again;
        for (int k = 0; k < 21; ++k) {
            t.start();
            draw(figures, page);
            again.push_back(ms(t));
        }
        std::sort(again.begin(), again.end());
        slowestFirst = std::max(slowestFirst, first);
        slowestAgain = std::max(slowestAgain, again[again.size() / 2]);
        std::printf("  %-34s %10.2f %10.2f\n", qPrintable(progressTitle(page)), first, again[again.size() / 2]);
    }
    std::printf("  slowest: first %.2f ms (target under 100), again %.2f ms (target under 16.7)\n", slowestFirst,
                slowestAgain);

    // The next character: every character of the year unlocked, the reviews known,
    // a try answered between picks as a learner would.
    Trainer trainer(deck, clock, 3);
    QList<QPair<char32_t, qint64>> unlocked;
    for (const Card &c : deck.cards())
        if (progress.reviews().memoryOf(c.character))
            unlocked.append({c.character, 0});
    trainer.restore(std::vector<Try>(year.end() - 5000, year.end()), unlocked);
    trainer.setReviews(&progress.reviews());
    std::vector<double> picks;
    for (int i = 0; i < 400; ++i) {
        t.start();
        trainer.showNext();
        picks.push_back(ms(t));
        clock.t += 900;
        for (const QChar k : trainer.current()->code)
            if (const Trainer::Step step = trainer.press(k); step.done)
                progress.add(*step.done);
        clock.t += 300;
    }
    std::sort(picks.begin(), picks.end());
    std::printf("  the next character (%zu unlocked, %zu due): median %.3f ms, slowest %.3f ms (target under 1)\n",
                trainer.unlocked().size(), progress.reviews().due(clock.t).size(), picks[picks.size() / 2],
                picks.back());
    return 0;
}
