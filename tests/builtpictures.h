#pragma once

#include <QImage>
#include <QString>

// A picture as the build drew it at its catalogue size, from the build tree.
inline QImage cataloguePicture(const QString &name)
{
    return QImage(QStringLiteral(TUTOR_PICTURE_DIR "/") + name + u".png").convertToFormat(QImage::Format_RGB32);
}
