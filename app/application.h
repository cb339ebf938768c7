#pragma once

#include <QString>

#include <memory>

namespace tutor {

class Form1;

// What the program sets up before it makes its window: the style that shows the
// buttons' colours, the font substitutes with a font that surely draws Traditional
// Chinese, the name of its desktop entry. Tests call it too.
void setUpApplication();

// The program's start: sets up the application and makes the window, while the
// pictures it shows first are made ready beside it. Null, with the reason, if the
// pictures cannot be drawn (the built-in data is damaged).
std::unique_ptr<Form1> makeWindow(QString *error);

} // namespace tutor
