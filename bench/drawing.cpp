// What each picture's drawing costs on its own: every picture of the catalogue drawn
// from the program's built-in data onto an image the size of its panel in device
// pixels, at screen scale 1 and 2, first once (glyph caches cold for that picture)
// and then as the median of the given number of repeats.
//
//   bench_drawing [repeats] [NAME...]      (default 5, every picture)
//
// Lists the slowest, and with BENCH_ALL=1 every picture.

#include "catalogue.h"
#include "embedded.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

using namespace tutor;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int repeats = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 5;
    const QStringList only = args.mid(2);

    QElapsedTimer load;
    load.start();
    QString error;
    assets::PictureDrawer *drawer = assets::embeddedPictures(&error);
    if (!drawer) {
        std::fprintf(stderr, "no pictures: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("built-in data and fonts loaded in %.1f ms\n", load.nsecsElapsed() / 1e6);

    for (const double scale : {1.0, 2.0}) {
        struct Timing
        {
            std::string_view name;
            double first, again;
        };
        std::vector<Timing> timings;
        for (const assets::Picture &picture : assets::catalogue()) {
            const QString name = QString::fromUtf8(picture.name.data(), qsizetype(picture.name.size()));
            if (!only.isEmpty() && !only.contains(name))
                continue;
            const assets::PanelSize panel = assets::panelSizeOf(picture);
            QImage image(assets::panelPixelsOf(picture, scale), QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            auto once = [&] {
                QElapsedTimer timer;
                timer.start();
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.scale(double(panel.width) / picture.width, double(panel.height) / picture.height);
                drawer->paint(painter, picture);
                painter.end();
                return timer.nsecsElapsed() / 1e6;
            };
            const double first = once();
            std::vector<double> again;
            for (int i = 0; i < repeats; ++i)
                again.push_back(once());
            std::sort(again.begin(), again.end());
            timings.push_back({picture.name, first, again[again.size() / 2]});
        }
        std::sort(timings.begin(), timings.end(), [](const Timing &a, const Timing &b) {
            return std::max(a.first, a.again) > std::max(b.first, b.again);
        });
        std::vector<double> medians;
        for (const Timing &t : timings)
            medians.push_back(t.again);
        std::sort(medians.begin(), medians.end());
        std::printf("screen scale %g: %zu pictures, median %.2f ms\n", scale, timings.size(),
                    medians.empty() ? 0.0 : medians[medians.size() / 2]);
        const bool all = qEnvironmentVariableIntValue("BENCH_ALL") != 0;
        for (size_t i = 0; i < timings.size() && (all || i < 12); ++i)
            std::printf("  %-8.*s first %6.2f ms, again %6.2f ms\n", int(timings[i].name.size()),
                        timings[i].name.data(), timings[i].first, timings[i].again);
    }
    return 0;
}
