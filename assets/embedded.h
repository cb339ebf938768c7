#pragma once

#include "pictures.h"

#include <QString>

#include <memory>

namespace tutor::assets {

// The drawer of the program's own pictures, from what is built into the program:
// the Tamlo letters, the charts, the pages, the outlines of every character drawn
// and the fonts the build drew the catalogue with. So the window shows the very
// pictures of the catalogue, drawn at the size of their panels.
//
// Loads on the first call (safe from any thread). Null, with the reason in error,
// when the built-in data is damaged: a broken build.
PictureDrawer *embeddedPictures(QString *error = nullptr);

// A drawer of its own, loaded afresh, for a user that keeps parts of its
// drawings (PictureDrawer::prepareKeptParts) for one screen.
std::unique_ptr<PictureDrawer> loadPictures(QString *error);

// Makes the built-in data readable and adds the fonts the pictures are drawn with
// to the application's fonts. Done on the window's thread before any picture is
// drawn elsewhere (each drawer above does it too, where it was not); false, with
// the reason, when the fonts are damaged.
bool registerBuiltInData(QString *error = nullptr);

// A drawer of the pictures the window shows from its first frame, the letter keys
// and the background, from the least it takes to draw them (the fonts, the letters
// and the background's page): ready sooner than the whole. Null, with the reason,
// when the built-in data or fonts are damaged.
std::unique_ptr<PictureDrawer> firstFramePictures(QString *error);

} // namespace tutor::assets
