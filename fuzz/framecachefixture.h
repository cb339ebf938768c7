#pragma once

// The kept frame the fuzz target of the frame cache reads: the pictures it
// expects, and the key of its file. Small pictures, so that a run reads many files.

#include <QImage>
#include <QSize>
#include <QString>

#include <map>
#include <string>

namespace fuzzing {

inline QString frameCacheKey()
{
    return QStringLiteral("/usr/bin/brevik|2200000|1765500000000|Qt 6.4.2|2");
}

// A key cap of a given size and the background at any size, as the window asks.
inline std::map<std::string, QSize> expectedFrame()
{
    return {{"A", QSize(6, 5)}, {"Image1", QSize()}};
}

} // namespace fuzzing
