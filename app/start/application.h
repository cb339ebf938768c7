#pragma once

// The program's start: the application's set-up and the one way the window is
// made, behind the first frame an earlier start kept.

#include <QLocale>
#include <QString>

#include <memory>
#include <string>

class QWidget;

namespace tutor {

class Form1;

// What the program sets up before it builds its window's controls, in one place,
// once: its names and what screen readers are told, the style that shows the
// buttons' colours, the font substitutes with a font that surely draws
// Traditional Chinese, the fonts the pictures are drawn with, and Qt's own texts
// in the user's language. Tests call it too.
void setUpApplication();

// The program's start, the one way its window is made: makes the window, sets up
// the application, starts loading the pictures, builds the window's controls and
// shows it. Where an earlier start kept the window's first frame, the window
// shows that frame first, and the set-up and the build follow once it is on the
// screen; a first start does them before it shows the window. Each start keeps its first frame for the next,
// and says, once it is shown, if no font draws Chinese. Null, with the reason, if
// the pictures cannot be drawn (the built-in data is damaged).
std::unique_ptr<Form1> startWindow(QString *error);

// Loads Qt's own translations (the practice box's context menu, the message
// boxes' buttons) for the locale, replacing those loaded before; Chinese in its
// Traditional forms (Taiwan, Hong Kong, Macau) reads Qt's Traditional Chinese.
// Returns whether a translation was found; English needs none.
bool loadQtTranslations(const QLocale &locale);

// Where no installed font draws Traditional Chinese, every caption shows empty
// boxes: the window says so in a message of its own (in English, which every
// font draws), naming the Debian package to install and the families that would
// do. Shown over `window`, without waiting; returns it, or null where the fonts
// are fine.
QWidget *warnIfChineseFontMissing(QWidget &window);

// The message's text.
QString missingChineseFontMessage();

// The text in the encoding of the C library's locale (which QApplication sets from
// the user's), for a terminal: a character the locale cannot write is written as
// \u and its code in hexadecimal.
std::string inLocaleEncoding(const QString &text);

} // namespace tutor
