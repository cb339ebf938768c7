// What the code of the character in the practice box costs: the time a keystroke
// takes in a practice box of 5 MB with the lookup and without it, the lookup on
// its own, the first lookup of a fresh process, and what the code table and its
// code add to the program.
//
//   bench_lookup [keystrokes]      (default 2000 for each measurement)
//
// Keystrokes: the window, offscreen, with 5 MB of practice text (UTF-16), in short
// lines and in one paragraph, and the cursor at its end; each keystroke is an input method's commit of one character,
// in turn one with a code and one without, timed from the commit until the box and
// the frames have handled it, and once more until the window has painted. The
// same keystrokes with the practice box's signals blocked, interleaved with those,
// give the keystroke's own cost.
//
// Program: the sizes of the table's and the lookup's symbols in the program file,
// and whether anything of them runs when the program starts.

#include "application.h"
#include "codelookup.h"
#include "codes.h"
#include "form1.h"
#include "keyframes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

struct Spread
{
    double median;
    double p99;
};

Spread spread(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

struct Keystrokes
{
    Spread handled; // from the commit until the box and the frames have handled it
    Spread painted; // until the window has painted it too
};

// Commits characters into the box one by one, every other one with the box's
// signals blocked, so that nothing looks its code up; each character is typed
// once each way. Times in microseconds.
std::pair<Keystrokes, Keystrokes> keystrokes(QPlainTextEdit *box, int count)
{
    static const QString typed[] = {u"速"_s, u"，"_s, u"𠀅"_s, u"a"_s, u"彎"_s, u"𠀀"_s};
    std::vector<double> handled[2], painted[2];
    QElapsedTimer t;
    for (int i = 0; i < 2 * count; ++i) {
        const int bare = i % 2;
        const QSignalBlocker blocker(bare ? box : nullptr);
        QInputMethodEvent commit;
        commit.setCommitString(typed[(i / 2) % std::size(typed)]);
        t.start();
        QApplication::sendEvent(box, &commit);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // the lookup it asked for
        handled[bare].push_back(double(t.nsecsElapsed()) / 1000);
        QCoreApplication::processEvents();
        painted[bare].push_back(double(t.nsecsElapsed()) / 1000);
    }
    return {{spread(handled[0]), spread(painted[0])}, {spread(handled[1]), spread(painted[1])}};
}

// In a child process: the first lookup, with the table's pages not yet read.
int firstLookupChild()
{
    QElapsedTimer t;
    t.start();
    const std::optional<CodeShown> shown = codeOf(U'速');
    const double us = double(t.nsecsElapsed()) / 1000;
    std::printf("%.1f\n", shown ? us : -1.0);
    return 0;
}

double firstLookupInAFreshProcess()
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char arg0[] = "bench_lookup";
    char mode[] = "--first-lookup";
    char *argv[] = {arg0, mode, nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[64] = {};
    const ssize_t n = spawned ? read(out[0], buffer, sizeof buffer - 1) : -1;
    close(out[0]);
    if (spawned)
        waitpid(pid, nullptr, 0);
    return n > 0 ? std::atof(buffer) : -1;
}

struct Symbols
{
    long table = 0;
    long code = 0;
    int initialisers = 0;
};

// The symbols of the table and of the lookup in the program file, by their size.
Symbols symbolsOf(const char *program)
{
    Symbols out;
    const std::string command = std::string("nm -S -C ") + program + " 2>/dev/null";
    FILE *nm = popen(command.c_str(), "r");
    if (!nm)
        return out;
    static const char *const code[] = {
        "tutor::assets::cangjieCode",    "tutor::assets::chartMentions", "tutor::assets::codedCharacterCount",
        "tutor::assets::codeTableBytes", "tutor::characterAtCursor",     "tutor::codeOf",
        "tutor::PracticeBox::",          "tutor::KeyFrames::",           "tutor::PracticeLookup::"};
    char line[4096];
    while (std::fgets(line, sizeof line, nm)) {
        unsigned long address = 0, size = 0;
        char kind = 0;
        int used = 0;
        if (std::strstr(line, "_GLOBAL__sub_I_codetable") || std::strstr(line, "_GLOBAL__sub_I_codes.cpp") ||
            std::strstr(line, "_GLOBAL__sub_I_codelookup"))
            ++out.initialisers;
        if (std::sscanf(line, "%lx %lx %c %n", &address, &size, &kind, &used) < 3)
            continue;
        const char *name = line + used;
        if (std::strstr(name, "tutor::assets::codetable::"))
            out.table += long(size);
        else if (std::any_of(std::begin(code), std::end(code), [&](const char *c) { return std::strstr(name, c); }))
            out.code += long(size);
    }
    pclose(nm);
    return out;
}

} // namespace

// The lookup alone and the keystrokes, in the practice box with this text.
void measure(QPlainTextEdit *box, const QString &what, const QString &text, int count)
{
    box->setPlainText(text);
    box->moveCursor(QTextCursor::End);
    box->setFocus();
    QCoreApplication::processEvents();
    std::printf("\npractice text: %s, %.1f MB in UTF-16; %d keystrokes each way\n", qPrintable(what),
                double(text.size()) * 2 / (1 << 20), count);

    // The lookup on its own, and as the window runs it when the cursor moves: the
    // character and its code, the line placed in the box, the frames.
    std::vector<double> alone, run;
    QElapsedTimer t;
    for (int i = 0; i < count; ++i) {
        t.start();
        const std::optional<char32_t> c = characterAtCursor(box->textCursor());
        const std::optional<CodeShown> shown = c ? codeOf(*c) : std::nullopt;
        alone.push_back(double(t.nsecsElapsed()) / 1000);
        if (!shown)
            std::exit(1);
        t.start();
        emit box->cursorPositionChanged();
        // The lookup that the move asked for, as the event loop runs it next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        run.push_back(double(t.nsecsElapsed()) / 1000);
    }
    const Spread lookup = spread(alone);
    const Spread onMove = spread(run);
    std::printf("lookup alone:              median %9.1f us, 99th percentile %9.1f us\n", lookup.median, lookup.p99);
    std::printf("lookup, line and frames:   median %9.1f us, 99th percentile %9.1f us (the window's work for one "
                "move of the cursor)\n",
                onMove.median, onMove.p99);

    const auto [with, bare] = keystrokes(box, count);
    std::printf("keystroke with the lookup: median %9.1f us, 99th percentile %9.1f us; with the paint: median "
                "%9.1f us, 99th %9.1f us\n",
                with.handled.median, with.handled.p99, with.painted.median, with.painted.p99);
    std::printf("keystroke without it:      median %9.1f us, 99th percentile %9.1f us; with the paint: median "
                "%9.1f us, 99th %9.1f us\n",
                bare.handled.median, bare.handled.p99, bare.painted.median, bare.painted.p99);
    if (count >= 100)
        std::printf("the lookup's share of a keystroke: %.1f us at the median, %.1f us with the paint "
                    "(target: well under 1000 us)\n",
                    with.handled.median - bare.handled.median, with.painted.median - bare.painted.median);
    else
        std::printf("the lookup's share of a keystroke: lost in the box's own time; the window's work for a "
                    "keystroke is one lookup (target: well under 1000 us)\n");
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--first-lookup") == 0)
        return firstLookupChild();
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;

    const Symbols symbols = symbolsOf(TUTOR_PROGRAM_FILE);
    std::printf("code table: %zu characters, %.1f KB of constant data (%.1f KB in the program file's symbols); "
                "the lookup's code %.1f KB; static initialisers %d (target: table and code 300 KB or less, "
                "nothing run at start)\n",
                assets::codedCharacterCount(), double(assets::codeTableBytes()) / 1024, double(symbols.table) / 1024,
                double(symbols.code) / 1024, symbols.initialisers);
    std::printf("first lookup in a fresh process: %.1f us (the table's pages read on demand)\n",
                firstLookupInAFreshProcess());

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication();
    Form1 window;
    window.build();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto *box = static_cast<QPlainTextEdit *>(window.widget(Ctl::Text1));
    const QString line = u"速成輸入法 Quick 練習。"_s;
    const QString lines = QString(line + u'\n').repeated((5 << 20) / 32) + u"速"_s;
    measure(box, u"5 MB in lines of 16 characters"_s, lines, count);
    // One paragraph: the box itself lays out the whole of it at each keystroke.
    const QString paragraph = line.repeated((5 << 20) / 30) + u"速"_s;
    measure(box, u"5 MB in one paragraph"_s, paragraph, std::max(5, count / 400));
    return 0;
}
