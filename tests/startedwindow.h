#pragma once

// The window as the program starts it, of either kind: a first start, with nothing
// kept, or a start that shows the frame an earlier start kept and builds its
// controls behind it. Window tests run once of each kind: CMake runs them a second
// time with TUTOR_TEST_START=kept.

#include "application.h"
#include "form1.h"
#include "framecache.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace tutor::testing {

enum class StartKind { First, Kept };

inline StartKind startKindOfThisRun()
{
    return qEnvironmentVariable("TUTOR_TEST_START") == u"kept" ? StartKind::Kept : StartKind::First;
}

inline const char *nameOf(StartKind kind)
{
    return kind == StartKind::Kept ? "from the kept frame" : "first start";
}

inline QString keptFile()
{
    return FrameCache::forProgram(QGuiApplication::primaryScreen()->devicePixelRatio()).path();
}

// Started and active, with its first frame on the screen and, where nothing was
// kept, its own frame kept for the next start. Null where the start failed.
inline std::unique_ptr<Form1> startAndWait()
{
    QString error;
    std::unique_ptr<Form1> window = startWindow(&error);
    if (!window) {
        qWarning("the window did not start: %s", qPrintable(error));
        return nullptr;
    }
    window->activateWindow();
    QSignalSpy shown(window.get(), &Form1::firstFrameShown);
    if (!QTest::qWaitForWindowActive(window.get()) || !(shown.count() > 0 || shown.wait(5000)))
        return nullptr;
    // Its frame, if it keeps one, is written before anything else happens.
    QThreadPool::globalInstance()->waitForDone();
    return window;
}

// A window of the given kind, started as the program starts it.
inline std::unique_ptr<Form1> startTheWindow(StartKind kind)
{
    // Whatever an earlier window kept is written before the file is looked at.
    QThreadPool::globalInstance()->waitForDone();
    const QString kept = keptFile();
    if (kind == StartKind::First)
        QFile::remove(kept);
    else if (!QFile::exists(kept) && (!startAndWait() || !QFile::exists(kept)))
        qWarning("a first start kept no frame");
    return startAndWait();
}

} // namespace tutor::testing
