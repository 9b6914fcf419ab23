#pragma once
// The plant database's tables, view and indexes, created in the main schema of an open SQLite
// file. The module attaches that file under each of the plant's schema names, so every object
// here has a plain Oracle name and no two objects share one.
//
// Column types are declared the Oracle way (NUMBER(p), NUMBER(p,s), VARCHAR2(n), DATE, BLOB)
// because the data layer maps field types from the declarations. Dates are stored as
// 'YYYY-MM-DD HH:MM:SS' text; a slaughter date may carry a time of day, as an Oracle DATE may.
// CHECK constraints keep that form, and keep empty text out (Oracle stores '' as NULL).

#include <QString>
#include <QStringList>

struct sqlite3;

class PlantSchema {
public:
    // Stored in PRAGMA user_version, so a reader can tell a plant file from any other. Version 2:
    // slaughter dates may carry a time of day.
    static constexpr int Version = 2;

    // Tables, the view and the indexes, in one transaction.
    static void create(sqlite3 *db);

    // The two halves of create(), for bulk loads that fill the tables before indexing them.
    // Neither opens a transaction of its own.
    static void createTables(sqlite3 *db);
    static void createIndexes(sqlite3 *db);

    // Every table, in creation order (parents before children).
    static QStringList tableNames();
    static QString viewName() { return QStringLiteral("V_DESCRICAO_PONTO_CONTROLE"); }
};
