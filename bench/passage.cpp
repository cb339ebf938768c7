// What typing a passage costs: each commit of the input method until its marks, the
// status line and the keyboard's frames are painted, on the longest passage, typed
// through to its end with one character in five committed wrong and corrected with
// Backspace, and a pre-edit before each commit.
//
//   QT_QPA_PLATFORM=offscreen bench_passage [rounds]      (default 3)
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 bench_passage

#include "application.h"
#include "form1.h"
#include "passagefield.h"
#include "passages.h"
#include "training.h"
#include "trainingview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tutor;
using namespace Qt::StringLiterals;

// Types the longest built-in passage through the training view's passage field and times each
// input-method event until the event loop has nothing left to do. The window starts from a
// temporary data home, waits for the training store to be read, enters training, and gets a press
// of F3 before the field is taken. In each round, every character gets a timed pre-edit and a
// timed right commit. Every fifth character also gets a timed wrong commit, undone by an untimed
// Backspace. The median and slowest of each kind are then printed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A missing, zero or unreadable count comes out as 1 round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir data;
    // Whatever the program keeps under its data home goes into this directory, which is removed
    // when main returns.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QString error;
    std::unique_ptr<Form1> window = startWindow(&error);
    if (!window) {
        std::fprintf(stderr, "bench_passage: %s\n", qPrintable(error));
        return 1;
    }
    Training &training = window->training();
    // The signal is awaited only when the store is not yet loaded, since it may have fired before
    // this line.
    if (!training.loaded() && !QSignalSpy(&training, &Training::ready).wait(20000)) {
        std::fprintf(stderr, "bench_passage: the store was not read\n");
        return 1;
    }
    training.enter();
    TrainingView *view = training.view();
    QTest::keyClick(view, Qt::Key_F3);
    QCoreApplication::processEvents();
    PassageField &field = view->passageField();
    const auto &all = training::builtInPassages();
    const training::Passage &longest =
        *std::max_element(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.length < b.length; });

    std::vector<double> commits, slips, preedits;
    QElapsedTimer t;
    // Time from the event's delivery until the queued work, paints included, has run; stored in
    // milliseconds.
    auto send = [&](QInputMethodEvent &e, std::vector<double> &into) {
        t.start();
        QApplication::sendEvent(&field, &e);
        QCoreApplication::processEvents(); // the field, the status and the frames painted
        into.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    for (int round = 0; round < rounds; ++round) {
        training.typePassage(longest.name);
        // Code points, so a character outside the BMP is committed whole rather than as half a
        // surrogate pair.
        const QList<uint> text = longest.text.toUcs4();
        for (qsizetype i = 0; i < text.size(); ++i) {
            QInputMethodEvent pre(u"日月"_s, {});
            send(pre, preedits);
            const QString right = QString::fromUcs4(reinterpret_cast<const char32_t *>(&text[i]), 1);
            // Indices 2, 7, 12 and so on: one character in five.
            if (i % 5 == 2) {
                QInputMethodEvent wrong;
                wrong.setCommitString(u"錯"_s);
                send(wrong, slips);
                QTest::keyClick(&field, Qt::Key_Backspace);
            }
            QInputMethodEvent commit;
            commit.setCommitString(right);
            send(commit, commits);
        }
        QCoreApplication::processEvents();
        QTest::keyClick(view, Qt::Key_Return);
    }
    auto report = [](const char *what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        // The median is the element at size/2 after sorting; with 5 times, that is the third
        // smallest.
        std::printf("%s: median %.2f ms, slowest %.2f ms (%zu)\n", what, v[v.size() / 2], v.back(), v.size());
    };
    std::printf("screen scale %.1f; the longest passage (%s, %d characters), %d times\n", view->devicePixelRatioF(),
                qPrintable(longest.name), longest.length, rounds);
    report("pre-edit to painted", preedits);
    report("commit to its mark painted, right", commits);
    report("commit to its mark and frames painted, wrong", slips);
    std::printf("target: slowest within one frame, 16.7 ms\n");
    return 0;
}
