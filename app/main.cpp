// Brevik: without an option it opens the tutor's window; with one, the command line
// (start/commandline.h) does its work without a window.

#include "application.h"
#include "commandline.h"
#include "form1.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

int quitSockets[2] = {-1, -1};

void askToQuit(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(quitSockets[1], &byte, 1);
}

// A logout, a closed terminal or Ctrl+C (SIGTERM, SIGHUP, SIGINT) closes the window as
// its close button does, so that the tries not yet saved are kept.
void quitOnTermination(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitSockets) != 0)
        return;
    auto *notifier = new QSocketNotifier(quitSockets[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(quitSockets[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = askToQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

} // namespace
#endif

int main(int argc, char *argv[])
{
    if (argc > 1 && tutor::isCommand(argv[1]))
        return tutor::runCommand(argc, argv);
    QApplication app(argc, argv);
#ifdef Q_OS_UNIX
    quitOnTermination(app);
#endif
    QString error;
    const std::unique_ptr<tutor::Form1> window = tutor::startWindow(&error);
    if (!window) {
        // Every picture is drawn by the program; without what it draws them
        // with, it says so at once rather than show blank or wrong pictures.
        std::fprintf(stderr, "brevik: %s\n", tutor::inLocaleEncoding(error).c_str());
        QMessageBox::critical(nullptr, QStringLiteral("Brevik輸入法"), error);
        return 1;
    }
    return app.exec();
}
