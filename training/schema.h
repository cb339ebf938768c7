#pragma once

// The store's tables: the steps of schema.sql that make each version from the one
// before, and the structure a version's tables must have.

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace tutor::training::sqlstore {

// Our files carry this in PRAGMA application_id ("BRVK").
constexpr qint32 kApplicationId = 0x4252564B;

// The statements of each "-- step N" of schema.sql: element i brings version i to i + 1.
const QList<QStringList> &steps();
// The version this program writes: the number of steps.
inline int latestVersion()
{
    return int(steps().size());
}
// The tables and their columns as a line each.
QStringList schemaOf(QSqlDatabase &db);
// What a migration from an empty database up to version makes.
QStringList expectedSchema(int version);

} // namespace tutor::training::sqlstore
