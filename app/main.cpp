#include "application.h"
#include "embedded.h"
#include "form1.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tutor::setUpApplication();
    // Every picture is drawn by the program; without what it draws them with, it
    // says so at once rather than show blank or wrong pictures.
    QString error;
    if (!tutor::assets::embeddedPictures(&error)) {
        std::fprintf(stderr, "brevik: %s\n", qPrintable(error));
        QMessageBox::critical(nullptr, QStringLiteral("Brevik輸入法"), error);
        return 1;
    }
    tutor::Form1 window;
    window.show();
    return app.exec();
}
