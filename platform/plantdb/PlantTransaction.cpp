#include "platform/plantdb/PlantTransaction.h"

#include "platform/plantdb/PlantStatement.h"

#include <sqlite3.h>

PlantTransaction::PlantTransaction(sqlite3 *db) : m_db(db)
{
    execPlantSql(m_db, "BEGIN");
    m_open = true;
}

PlantTransaction::~PlantTransaction()
{
    // Already on the way out of a failure: the failure is what the caller hears of, and SQLite
    // has rolled back by itself when the error that ended the work was one that does so.
    if (m_open && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void PlantTransaction::commit()
{
    execPlantSql(m_db, "COMMIT");
    m_open = false;
}
