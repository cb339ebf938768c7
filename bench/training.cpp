// What the training costs: a key typed in training until its feedback is painted
// (the exercise and the frames over the keys), over a scripted session; the time a
// try's write takes on the window's thread; the store's size for 200,000 tries;
// and a start with such a store against a start with none, to the first frame and
// until the learner's history is read and until the whole log is (the progress and
// the characters due today).
//
//   QT_QPA_PLATFORM=offscreen bench_training [tries]      (default 300)
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 bench_training
//
// The session: for each character, one try in three begins with a wrong key (Z),
// then the right code is typed; each key is timed from its press until the window
// has painted what it changed.

#include "training.h"
#include "application.h"
#include "form1.h"
#include "store.h"
#include "storethread.h"
#include "trainingview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

struct Spread
{
    double median;
    double slowest;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

training::Try aTry(qint64 i)
{
    training::Try t;
    t.shownAt = 1'700'000'000'000 + i * 3000;
    t.character = char32_t(0x4E00 + (i * 7) % 3000);
    t.keys = i % 4 == 0 ? u"ZAB"_s : u"AB"_s;
    t.gaps = i % 4 == 0 ? QList<int>{1800, 400, 300} : QList<int>{900 + int(i % 700), 250};
    t.right = i % 4 != 0;
    t.slip = t.right ? training::Slip::None : training::Slip::Other;
    return t;
}

// A child: the program's start with the store at hand; prints the milliseconds to
// the first frame and to the history read.
int startChild()
{
    QElapsedTimer clock;
    clock.start();
    QString error;
    std::unique_ptr<Form1> window = startWindow(&error);
    if (!window)
        return 1;
    double first = -1, ready = -1, progress = -1;
    QObject::connect(window.get(), &Form1::firstFrameShown, [&] { first = double(clock.nsecsElapsed()) / 1e6; });
    QObject::connect(&window->training(), &Training::ready, [&] { ready = double(clock.nsecsElapsed()) / 1e6; });
    QObject::connect(&window->training(), &Training::progressReady,
                     [&] { progress = double(clock.nsecsElapsed()) / 1e6; });
    QElapsedTimer limit;
    limit.start();
    while ((first < 0 || ready < 0 || progress < 0) && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("%.2f %.2f %.2f\n", first, ready, progress);
    return first < 0 || ready < 0 || progress < 0;
}

std::tuple<Spread, Spread, Spread> starts(const QString &dataHome, int count)
{
    std::vector<double> first, ready, progress;
    for (int i = 0; i < count; ++i) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, dataHome);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {u"--start"_s});
        child.waitForFinished(30000);
        const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
        if (child.exitCode() != 0 || f.size() != 3)
            continue;
        first.push_back(f[0].toDouble());
        ready.push_back(f[1].toDouble());
        progress.push_back(f[2].toDouble());
    }
    if (first.empty())
        return {{-1, -1}, {-1, -1}, {-1, -1}};
    return {spread(first), spread(ready), spread(progress)};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--start") == 0)
        return startChild();
    const int tries = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;

    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path() + u"/session"_s));
    QString error;
    std::unique_ptr<Form1> window = startWindow(&error);
    if (!window) {
        std::fprintf(stderr, "bench_training: %s\n", qPrintable(error));
        return 1;
    }
    Training &training = window->training();
    if (!training.loaded() && !QSignalSpy(&training, &Training::ready).wait(20000)) {
        std::fprintf(stderr, "bench_training: the store was not read\n");
        return 1;
    }
    training.enter();
    QCoreApplication::processEvents();
    TrainingView *view = training.view();
    std::vector<double> keys, wrongKeys;
    QElapsedTimer t;
    auto press = [&](QChar letter, std::vector<double> &into) {
        t.start();
        QTest::keyClick(view, Qt::Key(Qt::Key_A + (letter.unicode() - u'A')));
        QCoreApplication::processEvents(); // the exercise and the frames painted
        into.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    for (int i = 0; i < tries && training.trainer().current(); ++i) {
        const QString code = training.trainer().current()->code;
        if (i % 3 == 0)
            press(u'Z', wrongKeys);
        for (const QChar k : code)
            press(k, keys);
        if (view->screen().kind == TrainingScreen::Kind::Summary)
            QTest::keyClick(view, Qt::Key_Space);
    }
    const Spread k = spread(keys);
    const Spread w = spread(wrongKeys);
    std::printf("screen scale %.1f; %d tries, %zu keys\n", view->devicePixelRatioF(), tries,
                keys.size() + wrongKeys.size());
    std::printf(
        "key to feedback painted, right keys: median %.2f ms, slowest %.2f ms (target: slowest under 16.7 ms)\n",
        k.median, k.slowest);
    std::printf("key to feedback painted, wrong keys (frames and cross): median %.2f ms, slowest %.2f ms\n", w.median,
                w.slowest);
    training.leave();
    window.reset();

    // A try's write as the window's thread sees it: handed to the store's thread.
    {
        training::StoreThread store;
        store.open(data.path() + u"/writes.sqlite"_s);
        store.waitOpened();
        std::vector<double> handed;
        for (int i = 0; i < 2000; ++i) {
            t.start();
            store.append(aTry(i));
            handed.push_back(double(t.nsecsElapsed()) / 1e3);
        }
        t.start();
        store.flush();
        const Spread h = spread(handed);
        std::printf("a try's write on the window's thread: median %.1f us, slowest %.1f us; 2000 written by the "
                    "store's thread in %.0f ms more\n",
                    h.median, h.slowest, double(t.nsecsElapsed()) / 1e6);
    }

    // The store of a year of practice.
    const QString year = data.path() + u"/year/brevik"_s;
    QDir().mkpath(year);
    {
        training::Store store;
        store.open(year + u"/progress.sqlite"_s);
        t.start();
        QList<char32_t> unlocked;
        for (qint64 i = 0; i < 200'000; ++i) {
            if (i < 3000)
                unlocked = {char32_t(0x4E00 + i)};
            store.append(aTry(i), i < 3000 ? unlocked : QList<char32_t>{});
        }
        std::printf("200,000 tries written one by one in %.1f s\n", double(t.elapsed()) / 1000);
    }
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(year).entryInfoList(QDir::Files))
        bytes += f.size();
    std::printf("store of 200,000 tries: %.1f MB (target: under 20 MB)\n", double(bytes) / (1 << 20));

    QDir().mkpath(data.path() + u"/empty"_s);
    const auto [emptyFirst, emptyReady, emptyProgress] = starts(data.path() + u"/empty"_s, 11);
    const auto [fullFirst, fullReady, fullProgress] = starts(data.path() + u"/year"_s, 11);
    std::printf("start, 11 each, medians: no store: first frame %.1f ms, history read %.1f ms, whole log read "
                "(progress, due today) %.1f ms; 200,000 tries: first frame %.1f ms, history read %.1f ms, whole log "
                "read %.1f ms\n",
                emptyFirst.median, emptyReady.median, emptyProgress.median, fullFirst.median, fullReady.median,
                fullProgress.median);
    return 0;
}
