#pragma once

#include "controls.h"

#include <QString>

#include <memory>

namespace tutor {

// The window's pictures in words, for screen readers and tooltips: a letter key by
// its letter and the lesson names of its Tamlo letters, a chart by every Tamlo
// letter it treats and the entries beside it, a page by its title and its text, a
// legend by what its colours mean. Made from the same built-in data the pictures
// are drawn from, read on the first question (a program that nobody reads aloud
// never loads it twice).
class Descriptions final
{
public:
    static const Descriptions &instance();

    // "A: 加, 雙十"; empty for a control that is not a letter key.
    QString keyName(Ctl key) const;
    // What the key's shortcut is, as the desktop writes it: "Alt+A".
    static QString keyShortcut(Ctl key);

    // A picture panel's name: a key's as keyName(), "Brevik轉換表 A", a page's title.
    QString name(Ctl panel) const;
    // What the panel shows: every Tamlo letter of a chart with its entries
    // ("A-1 加: 十 J, 寸 D I, …"), a page's text, a legend's meaning. Empty where
    // a name says all (a key, a cover).
    QString description(Ctl panel) const;

    ~Descriptions();
    Q_DISABLE_COPY_MOVE(Descriptions)

private:
    Descriptions();
    struct Data;
    std::unique_ptr<const Data> m_data;
};

} // namespace tutor
