// Writes the seeds of the frame cache's fuzz target into a folder, with the cache's
// own writer: a file the target reads, one of another picture's size, and one
// short of a picture. (A kept frame is made of pictures: it is written here rather
// than kept among the sources.)
//
// usage: framecache_seeds FOLDER

#include "framecache.h"

#include "framecachefixture.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace tutor;
using namespace Qt::StringLiterals;

namespace {

QImage picture(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 40 + seed, y * 50, (x * y + seed) % 256));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: framecache_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(app.arguments().at(1));
    const QSize key = fuzzing::expectedFrame().at("A");
    const std::map<std::string, std::map<std::string, QImage>> seeds = {
        {"read", {{"A", picture(key, 0)}, {"Image1", picture(QSize(3, 2), 7)}}},
        {"other-size", {{"A", picture(key + QSize(1, 0), 1)}, {"Image1", picture(QSize(1, 1), 9)}}},
        {"short", {{"A", picture(key, 2)}}},
    };
    for (const auto &[name, pictures] : seeds)
        if (!FrameCache(folder.filePath(u"seed-"_s + QString::fromStdString(name)), fuzzing::frameCacheKey())
                 .write(pictures)) {
            std::fprintf(stderr, "framecache_seeds: cannot write into %s\n", qPrintable(folder.path()));
            return 1;
        }
    return 0;
}
