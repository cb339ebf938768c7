#include "application.h"
#include "form1.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The text in the encoding of the user's locale (which QApplication set up), as
// the C library converts wide characters to it; a character the locale cannot
// write becomes "?".
std::string inLocaleEncoding(const QString &text)
{
    std::string out;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (const wchar_t ch : text.toStdWString()) {
        const std::size_t n = std::wcrtomb(bytes, ch, &state);
        if (n == std::size_t(-1)) {
            out += '?';
            state = std::mbstate_t{};
        } else {
            out.append(bytes, n);
        }
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QString error;
    const std::unique_ptr<tutor::Form1> window = tutor::startWindow(&error);
    if (!window) {
        // Every picture is drawn by the program; without what it draws them
        // with, it says so at once rather than show blank or wrong pictures.
        std::fprintf(stderr, "brevik: %s\n", inLocaleEncoding(error).c_str());
        QMessageBox::critical(nullptr, QStringLiteral("Brevik輸入法"), error);
        return 1;
    }
    return app.exec();
}
