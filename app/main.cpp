#include "application.h"
#include "form1.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
