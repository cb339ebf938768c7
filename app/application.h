#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class QWidget;

namespace tutor {

class Form1;

// What the program sets up before it makes its window: the style that shows the
// buttons' colours, the font substitutes with a font that surely draws Traditional
// Chinese, Qt's own texts in the user's language, what screen readers are told,
// the name of its desktop entry. Tests call it too.
void setUpApplication();

// The program's start: sets up the application and makes the window, while the
// pictures it shows first are made ready beside it. Where an earlier start kept
// the window's first frame, the window shows that at once and is set up and
// built right after; each start keeps its own first frame for the next, and
// says, once it is shown, if no font draws Chinese. Null, with the reason, if
// the pictures cannot be drawn (the built-in data is damaged).
std::unique_ptr<Form1> makeWindow(QString *error);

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

} // namespace tutor
