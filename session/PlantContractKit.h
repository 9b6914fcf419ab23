#pragma once
// The DBA kit under sql/oracle, generated from the plant database contract (PlantContract): the
// role and its grants, the indexes the statements need, the dictionary queries behind the
// preflight. A test regenerates it and compares it with the files, so the kit and the
// preflight's checks cannot drift.

#include <QList>
#include <QString>

namespace PlantContractKit {

struct File {
    QString name;  // "01-role-and-grants.sql"
    QString text;
};

QList<File> files();

}  // namespace PlantContractKit
