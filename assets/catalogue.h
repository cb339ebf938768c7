#pragma once

// The tutor's pictures and data: the catalogue of every picture by its family and
// name, drawn at build time (draw/, tool/) from the data files with their legends
// (data/), and the codes of the charts.

#include <QSize>

#include <cstdint>
#include <span>
#include <string_view>

namespace tutor::assets {

enum class Family : std::uint8_t {
    WindowIcon,
    LetterKey,
    ConversionChart,
    LetterShapeChart,
    Legend,
    Background,
    ProductPage,
    Lesson1,
    Lesson2,
    Drill,
    Demonstration,
    RadicalTable,
};

// The form each picture was first made in. Ours are drawn and stored losslessly as
// PNG; the original form still tells which pictures must look alike.
enum class Format : std::uint8_t { Bmp24, Bmp32, Gif, Ico };

struct Picture
{
    std::string_view name; // the panel that shows it; "Form1" for the window icon
    Family family;
    Format format;
    int width;  // pixels
    int height; // pixels
};

// All 154 pictures of the window: the 153 panels and the window icon.
std::span<const Picture> catalogue();

// The record of one panel, or nullptr for a name that has no picture.
const Picture *pictureFor(std::string_view name);

// The size in pixels of the panel that shows the picture, on a screen of 96 dpi
// (the window icon: its own size). Every picture is stretched to fill its panel.
struct PanelSize
{
    int width, height;
};
PanelSize panelSizeOf(const Picture &picture);

// The panel's size in device pixels on a screen of the given scale: the size the
// window draws the picture at.
QSize panelPixelsOf(const Picture &picture, double ratio);

} // namespace tutor::assets
