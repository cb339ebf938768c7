// Writes tries to a store one by one, as the trainer does, for tst_store to kill in
// the middle or to run beside a second copy of itself; or lists a store's tries, for
// the real-window tests to see what the trainer kept.
//
//   store_writer PATH COUNT NAME
//   store_writer --list PATH
//   store_writer --passages PATH
//
// Appends COUNT tries (for ever when COUNT is negative), the i-th shown at
// 1700000000000 + i ms with focus "key:" and NAME's first letter in upper case, and
// after each commit prints how many it has committed so far. --list prints one
// line a try: the character, the keys typed and 1 for right or 0 for wrong.
// --passages prints one line a passage typed, its fields parted by tabs: what was
// shown, what stood typed, the characters taken back, and each character's keys read
// back from the pre-edit, parted by spaces ("-" for none).

#include "store.h"
#include "words.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;
using tutor::training::Store;
using tutor::training::Try;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"--list"_s) {
        Store store;
        const auto opened = store.open(args.at(2));
        if (!opened.ok || !opened.setAsideAs.isEmpty()) {
            std::fprintf(stderr, "store_writer: %s\n", qPrintable(tutor::words::storeCondition(opened)));
            return 1;
        }
        for (const Try &t : store.tries())
            std::printf("%s %s %d\n", qPrintable(QString::fromUcs4(&t.character, 1)), qPrintable(t.keys),
                        t.right ? 1 : 0);
        return 0;
    }
    if (args.size() == 3 && args.at(1) == u"--passages"_s) {
        Store store;
        const auto opened = store.open(args.at(2));
        if (!opened.ok || !opened.setAsideAs.isEmpty()) {
            std::fprintf(stderr, "store_writer: %s\n", qPrintable(tutor::words::storeCondition(opened)));
            return 1;
        }
        for (const tutor::training::TypedPassage &p : store.passages()) {
            QStringList keys;
            for (const auto &c : p.typed)
                keys << (c.keys.isEmpty() ? u"-"_s : c.keys);
            std::printf("%s\t%s\t%d\t%s\n", qPrintable(p.shown), qPrintable(p.typedText()), p.removed,
                        qPrintable(keys.join(u' ')));
        }
        return 0;
    }
    if (args.size() != 4) {
        std::fputs("usage: store_writer PATH COUNT NAME | store_writer --list PATH | store_writer --passages PATH\n",
                   stderr);
        return 2;
    }
    const qint64 count = args.at(2).toLongLong();
    Store store;
    const auto opened = store.open(args.at(1));
    if (!opened.ok || !opened.setAsideAs.isEmpty()) {
        std::fprintf(stderr, "store_writer: %s\n", qPrintable(tutor::words::storeCondition(opened)));
        return 1;
    }
    for (qint64 i = 0; count < 0 || i < count; ++i) {
        Try t;
        t.shownAt = 1'700'000'000'000 + i;
        t.character = char32_t(0x4E00 + i % 0x5200);
        t.keys = u"AB"_s;
        t.gaps = {int(i % 1000), 90};
        t.right = i % 3 != 0;
        t.slip = t.right ? tutor::training::Slip::None : tutor::training::Slip::Other;
        t.focus = u"key:"_s + args.at(3).left(1).toUpper();
        if (!store.append(t)) {
            std::fprintf(stderr, "store_writer: try %lld was not written\n", static_cast<long long>(i));
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(i + 1));
        std::fflush(stdout);
    }
    return 0;
}
