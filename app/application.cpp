#include "application.h"

#include "embedded.h"
#include "fonts.h"
#include "form1.h"
#include "picturesource.h"

#include <QApplication>
#include <QStyleFactory>

namespace tutor {

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("brevik"));
    // The installed desktop entry's name: Wayland desktops find the window's icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tamlo.Brevik"));
    // One style on every desktop, so that buttons of graphical style show their colour.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    registerFontSubstitutes();
}

std::unique_ptr<Form1> makeWindow(QString *error)
{
    PictureSource::instance(); // starts making the pictures ready
    setUpApplication();
    auto window = std::make_unique<Form1>();
    if (!assets::embeddedPictures(error))
        return nullptr;
    return window;
}

} // namespace tutor
