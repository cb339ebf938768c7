#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <map>
#include <optional>
#include <string>

namespace tutor {

// What a start keeps for the next, on disk at the screen's device pixels: the
// window's first frame, and the pictures it shows from it (the letter keys, the
// background and the window's icon), so that the next start shows them without
// drawing them. A file is for one program and one screen scale: its key names
// both, and a file of another key, or damaged (its content is checked against a
// sum kept at its end), or short of a picture, or anything but a plain file, is
// not used. Only a cache: a file that cannot be read or written costs a drawing,
// never a wrong picture, and deleting it is always safe.
class FrameCache
{
public:
    FrameCache(QString path, QString key);

    // The file for this program (its path, size and time of building) and the
    // screen's device pixel ratio, in the user's cache folder.
    static FrameCache forProgram(qreal ratio);

    // The pictures of the file, by name, if it is of this key and holds exactly
    // the named pictures at the given sizes in device pixels (any size where the
    // size given is not valid). They are the file's pages, mapped into memory.
    std::optional<std::map<std::string, QImage>> read(const std::map<std::string, QSize> &expected) const;

    // Writes the pictures, replacing the file whole (and the files that earlier
    // versions of the program kept in its place); false where it cannot.
    bool write(const std::map<std::string, QImage> &pictures) const;

    const QString &path() const { return m_path; }

    // The sum kept at the end of a file, of all the bytes before it.
    static quint64 sumOf(QByteArrayView content);

private:
    QString m_path;
    QString m_key;
};

} // namespace tutor
