#pragma once
// What the module relies on in the plant's Oracle database: the objects and columns it reads,
// and the routines it calls. The preflight (r101-host --check) checks them one by one on a
// plant's server; nothing else reads this list.

#include <QString>
#include <QStringList>

namespace PlantContract {

struct Object {
    QString name;  // SCHEMA.OBJECT
    QStringList columns;
    bool view = false;
};

// Every table and view the module reads, with the columns it reads there.
const QList<Object> &objects();

// A statement that reads the given columns of an object and no row: it runs only when the
// object exists, the session may select from it and every column exists.
QString probe(const QString &object, const QStringList &columns);

}  // namespace PlantContract
