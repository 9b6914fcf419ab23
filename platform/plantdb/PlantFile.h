#pragma once
// An SQLite handle on a plant database file, closed when it goes: the demo generator, the plant
// tool and the test fixtures hold one instead of closing a raw handle on every way out.

#include <QString>

struct sqlite3;

class PlantFile {
public:
    enum class Mode {
        ReadOnly,
        ReadWrite,
        Create,  // read-write, made when missing
    };

    // Throws DatabaseError naming the file and SQLite's reason when it cannot be opened.
    PlantFile(const QString &path, Mode mode);
    // Closes the handle if close() has not; a failure to close is not reported here.
    ~PlantFile();
    PlantFile(const PlantFile &) = delete;
    PlantFile &operator=(const PlantFile &) = delete;

    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }

    // Closes the handle now. Throws DatabaseError when SQLite cannot close it (a statement
    // still open), which a writer must hear of before it moves the file into place.
    void close();

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};
