/*
 * Reads schema.sql from the resources once into numbered migration steps, each a list of SQL
 * statements. It also describes a database's structure as text lines, so that a learner's file can
 * be compared with what the steps build. expectedSchema runs the first N steps on a fresh
 * in-memory database and describes it with the same schemaOf query, so both sides of a comparison
 * come out in one form.
 */
#include "schema.h"

#include "connection.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tutor::training::sqlstore {

namespace {

QList<QStringList> readSteps()
{
    QFile file(u":/training/schema.sql"_s);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("schema.sql is missing from the resources");
    static const QRegularExpression stepLine(u"^-- step (\\d+)\\s*$"_s);
    QStringList bodies;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const auto step = stepLine.match(line);
        if (step.hasMatch()) {
            // Step headers must run 1, 2, 3 with no gap; bodies.size() + 1 is the number the next
            // header must carry, and a wrong one stops the program.
            if (step.captured(1).toInt() != bodies.size() + 1)
                qFatal("schema.sql: the steps must be numbered 1, 2, 3 and so on");
            bodies.append(QString());
        } else if (!bodies.isEmpty()) {
            // Text before the first header is ignored, and on each line everything from the first
            // "--" on is dropped as a comment.
            bodies.last() += line.left(line.indexOf(u"--"_s)) + u'\n';
        }
    }
    QList<QStringList> steps;
    for (const QString &body : std::as_const(bodies)) {
        QStringList statements;
        // Statements are cut at every ';', and blank pieces, such as the one after the last ';',
        // are dropped.
        for (const QString &s : body.split(u';'))
            if (!s.trimmed().isEmpty())
                statements.append(s.trimmed());
        steps.append(statements);
    }
    if (steps.isEmpty())
        qFatal("schema.sql has no steps");
    return steps;
}

} // namespace

const QList<QStringList> &steps()
{
    // A function-local static, so the file is read and checked on the first call only.
    static const QList<QStringList> all = readSteps();
    return all;
}

// schema.sql does not make every learner's file look damaged.
QStringList schemaOf(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList lines;
    // One row per column of each object, with objects that have no columns keeping empty column
    // fields through the LEFT JOIN. SQLite's own sqlite_ objects are left out, and the fixed order
    // makes equal structures give equal lines.
    if (!q.exec(u"SELECT m.type, m.name, p.name, p.type, p.\"notnull\", p.pk FROM sqlite_master AS m "
                u"LEFT JOIN pragma_table_info(m.name) AS p WHERE m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                u"ORDER BY m.type, m.name, p.cid"_s)) {
        // A failed query comes back as a single line, which cannot match a described schema.
        lines.append(u"unreadable: "_s + q.lastError().text());
        return lines;
    }
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < 6; ++i)
            fields.append(q.value(i).toString());
        lines.append(fields.join(u' '));
    }
    return lines;
}

QStringList expectedSchema(int version)
{
    StoreConnection memory(u":memory:"_s, QString());
    if (!memory.db().open())
        return {u"no memory database"_s};
    // Step v brings version v to v + 1, so running steps 0 to version − 1 rebuilds that version
    // from nothing.
    for (int v = 0; v < version; ++v)
        for (const QString &statement : steps().at(v))
            if (!run(memory.db(), statement))
                return {u"schema.sql fails"_s};
    return schemaOf(memory.db());
}

} // namespace tutor::training::sqlstore
