#include "platform/plantdb/PlantFile.h"

#include "platform/core/Errors.h"

#include <QFile>

#include <sqlite3.h>

namespace {

int openFlags(PlantFile::Mode mode)
{
    switch (mode) {
    case PlantFile::Mode::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case PlantFile::Mode::ReadWrite:
        return SQLITE_OPEN_READWRITE;
    case PlantFile::Mode::Create:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    return SQLITE_OPEN_READONLY;
}

}  // namespace

PlantFile::PlantFile(const QString &path, Mode mode) : m_path(path)
{
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, openFlags(mode), nullptr);
    if (rc == SQLITE_OK)
        return;
    // SQLite hands out a handle even when the open fails; it must still be closed.
    sqlite3_close(m_db);
    m_db = nullptr;
    throw DatabaseError((mode == Mode::Create ? QStringLiteral("Não foi possível criar o banco de dados da planta %1: %2.")
                                              : QStringLiteral("Não foi possível abrir o banco de dados da planta %1: %2."))
                            .arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
}

PlantFile::~PlantFile()
{
    sqlite3_close(m_db);
}

void PlantFile::close()
{
    if (!m_db)
        return;
    if (sqlite3_close(m_db) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Não foi possível fechar o banco de dados da planta %1: %2.")
                                .arg(m_path, QString::fromUtf8(sqlite3_errmsg(m_db))));
    m_db = nullptr;
}
