#pragma once
// A transaction on an SQLite handle of a plant database: begun when made, committed by commit(),
// rolled back when it goes without one, so a failure anywhere in between leaves the database
// as it was without a rollback written by hand on every way out.

struct sqlite3;

class PlantTransaction {
public:
    // Throws DatabaseError when the transaction cannot begin (one is already open).
    explicit PlantTransaction(sqlite3 *db);
    ~PlantTransaction();
    PlantTransaction(const PlantTransaction &) = delete;
    PlantTransaction &operator=(const PlantTransaction &) = delete;

    // Throws DatabaseError when the commit fails; the transaction is then rolled back when it goes.
    void commit();

private:
    sqlite3 *m_db;
    bool m_open = false;
};
