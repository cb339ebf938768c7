#pragma once

#include "pictures.h"

#include <QString>

namespace tutor::assets {

// The drawer of the program's own pictures: the data built into the program (the
// Tamlo letters, the charts, the pages and the outlines of every character drawn)
// and the font files the build drew the catalogue with, so that the window shows
// the very pictures of the catalogue, drawn at the size of their panels.
//
// Loads on the first call. Null, with the reason in error, when a font file the
// build drew with is missing or the built-in data is damaged.
PictureDrawer *embeddedPictures(QString *error = nullptr);

} // namespace tutor::assets
