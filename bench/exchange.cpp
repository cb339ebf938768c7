// The learner's log as CSV, for a year of daily practice: the export of 200,000
// tries, their import into an empty store, and the same file imported again (every
// try there already); also the file's size, and the writing and reading of the
// bytes alone.
//
//   bench_exchange [tries]      (default 200000)

#include "exchange.h"
#include "store.h"
#include "words.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tutor::training;

namespace {

// A session each evening over 365 days, a try every few seconds, at some 3,000
// characters from U+4E00 on; one try in six wrong, with the keys typed before the
// right code; now and then a drill of one key.
std::vector<Try> aYear(int count)
{
    QRandomGenerator random(2026);
    const qint64 firstDay = 1'767'225'600'000; // 2026-01-01, UTC
    const int perDay = (count + 364) / 365;
    std::vector<Try> tries;
    tries.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int day = i / perDay;
        const int inSession = i % perDay;
        Try t;
        t.shownAt = firstDay + day * 86'400'000LL + 11 * 3'600'000LL + inSession * 4'000LL + random.bounded(2000);
        t.character = char32_t(0x4E00 + (random.bounded(3000) * 7) % 20902);
        const QString code = QString(QChar(u'A' + random.bounded(26))) + QChar(u'A' + random.bounded(26));
        t.right = random.bounded(6) != 0;
        t.slip = t.right ? Slip::None : Slip(1 + random.bounded(6));
        t.keys = t.right ? code : QString(QChar(u'A' + random.bounded(26))) + code;
        for (int k = 0; k < t.keys.size(); ++k)
            t.gaps.append(k == 0 ? 600 + random.bounded(2500) : 80 + random.bounded(400));
        if (random.bounded(10) == 0)
            t.focus = u"key:"_s + t.keys.back();
        tries.push_back(std::move(t));
    }
    return tries;
}

// Runs the step and prints how long it took.
template <typename Step>
bool timed(const char *what, Step step)
{
    QElapsedTimer clock;
    clock.start();
    const ExchangeResult r = step();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!r.ok) {
        std::fprintf(stderr, "bench_exchange: %s: %s\n", what, qPrintable(tutor::words::exchangeMessage(r)));
        return false;
    }
    std::printf("%-32s %9.1f ms   %d tries, %d added\n", what, ms, r.tries, r.added);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200'000;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tries.csv"_s);

    Store from;
    if (!from.open(dir.filePath(u"from.sqlite"_s)).ok || !from.merge(aYear(count))) {
        std::fprintf(stderr, "bench_exchange: could not fill the store\n");
        return 1;
    }
    if (!timed("export", [&] { return exportTries(from, file); }))
        return 1;
    std::printf("%-32s %9.1f MB\n", "file", double(QFileInfo(file).size()) / 1e6);
    const std::vector<Try> all = from.tries();
    QByteArray written;
    if (!timed("writing alone (writeTries)", [&] { return writeTries(all, &written); }))
        return 1;

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = in.readAll();
    std::vector<Try> read;
    if (!timed("reading alone (parseTries)", [&] { return parseTries(bytes, &read); }))
        return 1;

    Store to;
    if (!to.open(dir.filePath(u"to.sqlite"_s)).ok)
        return 1;
    if (!timed("import into an empty store", [&] { return importTries(to, file); }))
        return 1;
    if (!timed("import again (all there)", [&] { return importTries(to, file); }))
        return 1;
    return 0;
}
