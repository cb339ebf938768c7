// The tutor's benchmark: program size, start-up, memory and the time from a click
// to the new picture on the screen, at screen scale 1 and 2.
//
//   bench_startup [runs]      (default 15; each kind of start runs that often, interleaved)
//
// Start-up: each run is a fresh process of this program in child mode, which
// builds its window (the tutor exactly as its main() does; an empty window of the
// same size; the same empty window showing one line of Chinese text), shows it and,
// right after the window's first paint, reports the time since the parent spawned
// it and exits. The line of Chinese is the fair yardstick: any Chinese program must
// load a Chinese font before its first frame. The tutor keeps its first frame
// from one start to the next (as the user's would, a start that runs on a while
// goes first) and shows it before it builds its controls; the time until the
// controls themselves have painted is printed beside it, and the first start
// ever, with nothing kept, is timed apart.
//
// Pictures: a child starts the tutor and, once it is idle, clicks through every
// picture of the program (every key's two charts, every section and page), each
// click by synthetic mouse events on the real widgets, and times each from the
// press until the new picture has been painted and the frame handed to the
// screen. It reports resident memory after start and after every picture has been
// shown once, and after the introduction's text (no picture) as well.

#include "application.h"
#include "controls.h"
#include "embedded.h"
#include "form1.h"
#include "framecache.h"
#include "picturepanel.h"
#include "startcover.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace tutor;

namespace {

// Once a widget has painted and the frame is handed on, prints the time since the
// parent spawned this process and ends it at once: whatever the program would go
// on to do in the background, or once its first frame is shown, is not start-up.
class FirstPaint final : public QObject
{
public:
    // Where `live`, the frame counts once a control paints, not before: the frame
    // with the controls built and taking input, not the frame the last start kept.
    explicit FirstPaint(bool live = false)
        : m_live(live)
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint &&
            (!m_live || (qobject_cast<QWidget *>(watched) && !qobject_cast<StartCover *>(watched) &&
                         !qobject_cast<Form1 *>(watched))))
            // Ahead of whatever the paint asked to be done next.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        return false;
    }
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double spawned = qEnvironmentVariable("BENCH_SPAWNED_NS").toDouble();
        std::printf("%.3f\n", (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - spawned) / 1e6);
        std::fflush(stdout);
        _exit(0);
    }

private:
    bool m_live;
};

// Resident memory in MiB: "VmRSS", or its parts "RssAnon" (the heap) and "RssFile"
// (pages of the program's and libraries' files).
double residentMiB(const char *field = "VmRSS")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(QByteArray(field) + ':')))
            return line.mid(qsizetype(std::strlen(field)) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void idle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Notes which picture panels paint.
class PaintWatch final : public QObject
{
public:
    std::set<QObject *> painted;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return false;
    }
};

int clicksChild()
{
    int argc = 1;
    char name[] = "bench_startup";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const std::unique_ptr<Form1> made = startWindow(nullptr);
    if (!made)
        return 1;
    Form1 &window = *made;
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    idle(500);
    const double startMiB = residentMiB(), startAnon = residentMiB("RssAnon"), startFile = residentMiB("RssFile");

    PaintWatch watch;
    std::vector<PicturePanel *> display;
    for (int i = 0; i < kControlCount; ++i)
        if (auto *panel = qobject_cast<PicturePanel *>(window.widget(static_cast<Ctl>(i)))) {
            panel->installEventFilter(&watch);
            if (panel->picture().family != assets::Family::LetterKey && panel->picture().name != "Image1")
                display.push_back(panel);
        }
    const auto onShow = [&]() -> PicturePanel * {
        for (PicturePanel *p : display)
            if (p->isVisible())
                return p;
        return nullptr;
    };

    std::vector<double> firstTimes, againTimes;
    std::set<const assets::Picture *> seen;
    std::string slowest;
    double slowestMs = 0;
    std::vector<std::pair<double, std::string>> each; // every click, for BENCH_CLICKS=1
    const auto click = [&](Ctl control) {
        QWidget *w = window.widget(control);
        if (!w->isVisible())
            return false;
        PicturePanel *before = onShow();
        watch.painted.clear();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        PicturePanel *after = onShow();
        // Until the new picture has been painted and the frame flushed.
        while (after && !watch.painted.count(after) && t.elapsed() < 2000)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (after && after != before) {
            const bool first = seen.insert(&after->picture()).second;
            (first ? firstTimes : againTimes).push_back(ms);
            each.emplace_back(ms, std::string(after->picture().name) + (first ? " first" : " again"));
            if (ms > slowestMs) {
                slowestMs = ms;
                slowest = std::string(after->picture().name) + (first ? " (first showing)" : "");
            }
        }
        return after != before;
    };

    // Every key's conversion chart, twice; then every letter-shape chart, twice.
    for (int round = 0; round < 4; ++round) {
        if (round == 2)
            click(Ctl::Check1); // shows the letter-shape charts' legend
        for (int k = 0; k < 26; ++k)
            click(nth(Ctl::A, k));
    }
    // Learn state: every section of pictures, every page, twice.
    click(Ctl::Command3);
    for (int round = 0; round < 2; ++round)
        for (Ctl section : {Ctl::Command5, Ctl::Command6, Ctl::Command7, Ctl::Command8, Ctl::Command9, Ctl::Command10,
                            Ctl::Command13}) {
            click(section);
            for (int page = 0; page < 60 && window.widget(Ctl::Command12)->isVisible(); ++page)
                click(Ctl::Command12);
        }
    idle(300);
    const double endMiB = residentMiB(), endAnon = residentMiB("RssAnon"), endFile = residentMiB("RssFile");
    // The introduction is text in the system's Chinese font, not a picture: apart.
    click(Ctl::Command4);
    idle(300);
    const double introMiB = residentMiB();

    if (qEnvironmentVariableIsSet("BENCH_CLICKS")) {
        std::sort(each.rbegin(), each.rend());
        for (const auto &[ms, what] : each)
            std::fprintf(stderr, "%7.2f ms  %s\n", ms, what.c_str());
    }
    const auto maxOf = [](const std::vector<double> &v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    };
    std::vector<double> all = firstTimes;
    all.insert(all.end(), againTimes.begin(), againTimes.end());
    std::sort(all.begin(), all.end());
    std::printf("%zu %.2f %.2f %.2f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %s\n", seen.size(), maxOf(firstTimes),
                maxOf(againTimes), all.empty() ? 0.0 : all[all.size() / 2], startMiB, endMiB, startAnon, endAnon,
                startFile, endFile, introMiB, slowest.c_str());
    return 0;
}

int startChild(const char *kind)
{
    int argc = 1;
    char name[] = "bench_startup";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const bool keep = std::strcmp(kind, "tutor-keep") == 0;
    if (std::strcmp(kind, "tutor-cold") == 0) {
        // A first start: nothing kept from an earlier one.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen ? screen->devicePixelRatio() : 1;
        QFile::remove(FrameCache::forProgram(ratio).path());
    }
    if (keep || std::strncmp(kind, "tutor", 5) == 0) {
        // Every paint of the window's widgets, from the start on.
        FirstPaint watcher(std::strcmp(kind, "tutor-live") == 0);
        if (!keep)
            app.installEventFilter(&watcher);
        QString error;
        const std::unique_ptr<Form1> window = startWindow(&error);
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        if (keep) {
            // A start that runs on a while, as the user's would, and keeps its first frame.
            idle(1500);
            return 0;
        }
        return app.exec();
    }
    FirstPaint watcher;
    QWidget window;
    window.setFixedSize(583, 514);
    if (std::strcmp(kind, "chinese") == 0) {
        auto *layout = new QVBoxLayout(&window);
        auto *line = new QLabel(QStringLiteral("速成輸入法：按鍵看字形，學首碼尾碼。"), &window);
        line->setFont(QFont(QStringLiteral("AR PL UMing TW"), 12));
        layout->addWidget(line);
    }
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}

double msSince(const timespec &start)
{
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

// Runs this program in child mode with the given screen scale; returns its exit
// status and, for the clicking child, its one line of output.
int spawnChild(const char *mode, const char *kind, const char *scale, double *ms, std::string *output = nullptr)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_SCALE_FACTOR=", 16) != 0)
            env.emplace_back(*e);
    env.push_back(std::string("QT_SCALE_FACTOR=") + scale);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    env.push_back("BENCH_SPAWNED_NS=" + std::to_string(double(start.tv_sec) * 1e9 + double(start.tv_nsec)));
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char arg0[] = "bench_startup";
    char *argv[] = {arg0, const_cast<char *>(mode), const_cast<char *>(kind), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    *ms = msSince(start);
    posix_spawn_file_actions_destroy(&actions);
    if (output)
        *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long fileSize(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.exists() ? long(f.size()) : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0)
        return startChild(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--clicks") == 0)
        return clicksChild();

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    bool met = true;
    const auto verdict = [&](bool ok) {
        met = met && ok;
        return ok ? "met" : "NOT met";
    };

    // The program as it would be installed: stripped of its debugging symbols.
    const std::string stripped = "/tmp/bench_startup_brevik_stripped";
    const std::string strip = std::string(TUTOR_STRIP) + " -o " + stripped + " " + TUTOR_PROGRAM_FILE;
    const long bytes = std::system(strip.c_str()) == 0 ? fileSize(stripped) : -1;
    std::remove(stripped.c_str());
    std::printf("platform: %s; %d runs of each start, medians\n",
                qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM"))
                                                             : "default",
                runs);
    std::printf("program size, stripped: %.2f MB (target 4 MB or less: %s)\n", double(bytes) / 1e6,
                verdict(bytes > 0 && bytes <= 4'000'000));

    for (const char *scale : {"1", "2"}) {
        std::map<std::string, std::vector<double>> startMs;
        std::vector<double> coldMs;
        double ms = 0;
        for (const char *kind : {"empty", "chinese", "tutor-keep"}) // warm the caches for all
            spawnChild("--start", kind, scale, &ms);
        for (int i = 0; i < runs; ++i) {
            for (const char *kind : {"empty", "chinese", "tutor", "tutor-live"}) {
                std::string line;
                if (spawnChild("--start", kind, scale, &ms, &line) != 0 || line.empty()) {
                    std::fprintf(stderr, "the %s window did not start cleanly\n", kind);
                    return 1;
                }
                startMs[kind].push_back(std::stod(line));
            }
        }
        // First starts, each with nothing kept from an earlier one; then the
        // drawings kept again for the clicking run.
        for (int i = 0; i < std::max(3, runs / 2); ++i) {
            std::string line;
            if (spawnChild("--start", "tutor-cold", scale, &ms, &line) != 0 || line.empty()) {
                std::fprintf(stderr, "the tutor did not start cleanly from nothing kept\n");
                return 1;
            }
            coldMs.push_back(std::stod(line));
        }
        spawnChild("--start", "tutor-keep", scale, &ms);
        const double t = median(startMs["tutor"]), live = median(startMs["tutor-live"]), e = median(startMs["empty"]),
                     c = median(startMs["chinese"]);
        std::printf("\nscreen scale %s\n", scale);
        std::printf("  start to first frame: tutor %.1f ms; empty window %.1f ms, with a line of Chinese %.1f ms\n", t,
                    e, c);
        std::printf("    tutor / Chinese line %.2f (target 1.10 or less: %s); tutor / empty %.2f (target 1.30 or "
                    "less: %s)\n",
                    t / c, verdict(t <= 1.1 * c), t / e, verdict(t <= 1.3 * e));
        std::printf("    the first frame is the one the last start kept; the controls, built behind it, paint at "
                    "%.1f ms (%.2f and %.2f)\n",
                    live, live / c, live / e);
        std::printf("    a first start, with no frame kept from an earlier one: %.1f ms\n", median(coldMs));

        std::string line;
        if (spawnChild("--clicks", "tutor", scale, &ms, &line) != 0) {
            std::fprintf(stderr, "the clicking run failed\n");
            return 1;
        }
        int pictures = 0;
        double firstMax = 0, againMax = 0, medianMs = 0, startMiB = 0, endMiB = 0, startAnon = 0, endAnon = 0,
               startFile = 0, endFile = 0, introMiB = 0;
        char slowest[128] = "";
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %127[^\n]", &pictures, &firstMax,
                        &againMax, &medianMs, &startMiB, &endMiB, &startAnon, &endAnon, &startFile, &endFile, &introMiB,
                        slowest) < 11) {
            std::fprintf(stderr, "the clicking run said: %s\n", line.c_str());
            return 1;
        }
        std::printf("  click to picture on screen, %d pictures: slowest first showing %.1f ms, slowest again %.1f "
                    "ms, median %.1f ms (target 16.7 ms: %s; slowest: %s)\n",
                    pictures, firstMax, againMax, medianMs, verdict(std::max(firstMax, againMax) <= 16.7), slowest);
        std::printf("  resident memory: %.1f MiB after start, %.1f MiB after every picture shown, %+.1f MiB "
                    "(target +10 MiB or less: %s)\n    of it the heap %.1f and %.1f MiB (%+.1f), pages of files "
                    "%.1f and %.1f MiB (%+.1f), shared with the X server the rest (%+.1f)\n",
                    startMiB, endMiB, endMiB - startMiB, verdict(endMiB - startMiB <= 10), startAnon, endAnon,
                    endAnon - startAnon, startFile, endFile, endFile - startFile,
                    (endMiB - endAnon - endFile) - (startMiB - startAnon - startFile));
        std::printf("    and with the introduction's text shown as well (the system's Chinese font, not a picture): "
                    "%.1f MiB, %+.1f MiB\n",
                    introMiB, introMiB - startMiB);
    }
    std::printf("\ntargets %s\n", met ? "all met" : "NOT all met");
    return met ? 0 : 1;
}
