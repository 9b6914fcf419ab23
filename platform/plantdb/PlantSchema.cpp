#include "platform/plantdb/PlantSchema.h"

#include "platform/plantdb/PlantStatement.h"
#include "platform/plantdb/PlantTransaction.h"

#include <QByteArray>

namespace {

// Kinds that carry a CHECK besides the declared type.
enum class Check { None, Text, DateTime };

struct Column {
    const char *name;
    const char *type;
    const char *constraint = "";
    Check check = Check::None;
};

struct Table {
    const char *name;
    std::initializer_list<Column> columns;
    const char *key;  // the PRIMARY KEY column list
};

constexpr Check T = Check::Text;
constexpr Check D = Check::DateTime;

const Table Tables[] = {
    {"EMPRESA",
     {{"CODIGO_EMPRESA", "NUMBER(10)", "NOT NULL"},
      {"RAZAO_SOCIAL", "VARCHAR2(100)", "NOT NULL", T},
      {"NOME_FANTASIA", "VARCHAR2(60)", "", T},
      {"CNPJ", "VARCHAR2(18)", "", T},
      {"SIF", "VARCHAR2(10)", "", T},
      {"CIDADE", "VARCHAR2(60)", "", T},
      {"UF", "VARCHAR2(2)", "", T},
      {"LOGOTIPO", "BLOB"}},
     "CODIGO_EMPRESA"},
    {"LINHA_PRODUCAO",
     {{"ID_LINHA_PRODUCAO", "NUMBER(10)", "NOT NULL"},
      {"CODIGO_EMPRESA", "NUMBER(10)", "NOT NULL REFERENCES EMPRESA"},
      {"DESCRICAO", "VARCHAR2(60)", "NOT NULL", T},
      {"ATIVA", "NUMBER(1)", "NOT NULL"},
      {"TIPO_PROCESSO", "VARCHAR2(1)", "NOT NULL", T},
      {"SIF", "VARCHAR2(10)", "", T},
      {"LOCAL_PRODUCAO", "VARCHAR2(60)", "", T}},
     "ID_LINHA_PRODUCAO"},
    {"DESTINO_ABATE",
     {{"ID_DESTINO_ABATE", "NUMBER(10)", "NOT NULL"},
      {"SIGLA", "VARCHAR2(10)", "NOT NULL", T},
      {"DESCRICAO", "VARCHAR2(80)", "NOT NULL", T},
      {"PRIORIDADE", "NUMBER(5)"}},
     "ID_DESTINO_ABATE"},
    {"PONTO_CONTROLE",
     {{"PONTO_CONTROLE", "VARCHAR2(5)", "NOT NULL", T},
      {"DESCRICAO", "VARCHAR2(60)", "NOT NULL", T},
      // A plant may leave a control point's order empty; the report then puts it last.
      {"ORDEM", "NUMBER(5)"}},
     "PONTO_CONTROLE"},
    {"ORDEM_COMPRA_GADO",
     {{"ID_ORDEM_COMPRA_GADO", "NUMBER(10)", "NOT NULL"},
      {"CODIGO_EMPRESA", "NUMBER(10)", "NOT NULL REFERENCES EMPRESA"},
      {"ID_LINHA_PRODUCAO", "NUMBER(10)", "NOT NULL REFERENCES LINHA_PRODUCAO"},
      {"DATA_COMPRA", "DATE", "", D},
      {"PECUARISTA", "VARCHAR2(80)", "", T},
      {"FAZENDA", "VARCHAR2(80)", "", T},
      {"MUNICIPIO", "VARCHAR2(60)", "", T},
      {"UF", "VARCHAR2(2)", "", T},
      {"QUANTIDADE", "NUMBER(5)"}},
     "ID_ORDEM_COMPRA_GADO"},
    {"LOTE_ABATE",
     {{"ID_LOTE_ABATE", "NUMBER(10)", "NOT NULL"},
      {"SEQUENCIA", "NUMBER(5)", "NOT NULL"},
      // A slaughter date, as on the plant's Oracle: nothing stops a row stamped with a time of day.
      {"DATA", "DATE", "NOT NULL", D},
      {"ID_DESTINO_ABATE", "NUMBER(10)", "NOT NULL REFERENCES DESTINO_ABATE"},
      {"ID_ORDEM_COMPRA_GADO", "NUMBER(10)", "NOT NULL REFERENCES ORDEM_COMPRA_GADO"}},
     "ID_LOTE_ABATE"},
    {"LOTE_ABATE_CURRAL",
     {{"ID_LOTE_ABATE_CURRAL", "NUMBER(10)", "NOT NULL"},
      {"ID_LOTE_ABATE", "NUMBER(10)", "NOT NULL REFERENCES LOTE_ABATE"},
      {"CURRAL", "VARCHAR2(10)", "", T},
      {"QUANTIDADE", "NUMBER(5)", "NOT NULL"}},
     "ID_LOTE_ABATE_CURRAL"},
    {"TIPIFICACAO_GADO",
     {{"ID_TIPIFICACAO_GADO", "NUMBER(10)", "NOT NULL"},
      {"SEXO", "VARCHAR2(1)", "", T},
      {"MATURIDADE", "NUMBER(1)"},
      {"ACABAMENTO", "NUMBER(1)"},
      {"GRAXARIA", "NUMBER(1)", "NOT NULL DEFAULT 0"},
      {"CONDENACAO", "NUMBER(1)", "NOT NULL DEFAULT 0"},
      {"MOTIVO_DESCLASSIFICACAO", "VARCHAR2(60)", "", T}},
     "ID_TIPIFICACAO_GADO"},
    {"REGISTRO_ABATE",
     {{"ID_REGISTRO_ABATE", "NUMBER(10)", "NOT NULL"},
      {"ID_LOTE_ABATE", "NUMBER(10)", "NOT NULL REFERENCES LOTE_ABATE"},
      {"DATA_ABATE", "DATE", "NOT NULL", D},
      {"CODIGO_EMPRESA", "NUMBER(10)", "NOT NULL REFERENCES EMPRESA"},
      {"SEQUENCIA", "NUMBER(6)"},
      {"PESO_BANDA_A", "NUMBER(6,1)"},
      {"PESO_BANDA_B", "NUMBER(6,1)"},
      {"PROCEDENCIA_CAMARA", "NUMBER(10)"},
      {"PROCEDENCIA_CAMARA_B", "NUMBER(10)"},
      {"PROCEDENCIA_CURRAL", "NUMBER(10)"},
      {"ID_TIPIFICACAO", "NUMBER(10)"},
      {"ID_TIPIFICACAO_B", "NUMBER(10)"}},
     "ID_REGISTRO_ABATE"},
    {"HISTORICO_ANOMALIA",
     {{"ID_HISTORICO_ANOMALIA", "NUMBER(10)", "NOT NULL"},
      {"ID_REGISTRO_ABATE", "NUMBER(10)", "NOT NULL REFERENCES REGISTRO_ABATE"},
      {"PONTO_CONTROLE", "VARCHAR2(5)", "NOT NULL", T},
      {"BANDA", "VARCHAR2(2)", "NOT NULL", T},
      {"ID_HABILITACAO_ANTERIOR", "NUMBER(10)"},
      {"ID_HABILITACAO_ATUAL", "NUMBER(10)"},
      {"MOTIVO_DESCLASSIFICACAO", "VARCHAR2(60)", "", T},
      {"DATA_HORA", "DATE", "", D}},
     "ID_HISTORICO_ANOMALIA"},
    {"PARAMETROS",
     {{"CODIGO_EMPRESA", "NUMBER(10)", "NOT NULL REFERENCES EMPRESA"}, {"DATA_EMISSAO_RELATORIO", "NUMBER(1)"}},
     "CODIGO_EMPRESA"},
    // Who may log in and enable the role; passwords only as salted hashes.
    {"R101_DB_USER",
     {{"USERNAME", "VARCHAR2(30)", "NOT NULL CHECK (USERNAME = UPPER(USERNAME))", T},
      {"SALT", "VARCHAR2(64)", "NOT NULL", T},
      {"HASH", "VARCHAR2(128)", "NOT NULL", T}},
     "USERNAME"},
    {"R101_DB_ROLE",
     {{"ROLE", "VARCHAR2(30)", "NOT NULL CHECK (ROLE = UPPER(ROLE))", T},
      {"SALT", "VARCHAR2(64)", "NOT NULL", T},
      {"HASH", "VARCHAR2(128)", "NOT NULL", T}},
     "ROLE"},
    {"R101_DB_USER_COMPANY",
     {{"USERNAME", "VARCHAR2(30)", "NOT NULL REFERENCES R101_DB_USER", T}, {"CODIGO_EMPRESA", "NUMBER(10)", "NOT NULL"}},
     "USERNAME, CODIGO_EMPRESA"},
};

// One per access path of the report's statements; none of them grows with the history except
// through the date, so a day's report costs the same in a year-old database.
const char *const Indexes[] = {
    "CREATE INDEX IX_LINHA_PRODUCAO_EMPRESA ON LINHA_PRODUCAO (CODIGO_EMPRESA)",
    "CREATE INDEX IX_ORDEM_COMPRA_GADO_LINHA ON ORDEM_COMPRA_GADO (ID_LINHA_PRODUCAO)",
    // The day's lots with what the day's statements join them by, read without the table.
    "CREATE INDEX IX_LOTE_ABATE_DATA ON LOTE_ABATE (DATA, ID_ORDEM_COMPRA_GADO, ID_DESTINO_ABATE)",
    "CREATE INDEX IX_LOTE_ABATE_ORDEM ON LOTE_ABATE (ID_ORDEM_COMPRA_GADO)",
    "CREATE INDEX IX_LOTE_ABATE_CURRAL_LOTE ON LOTE_ABATE_CURRAL (ID_LOTE_ABATE)",
    // Covers every column the per-lot counts read, so they never visit the table itself.
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement over two lines
    "CREATE INDEX IX_REGISTRO_ABATE_LOTE ON REGISTRO_ABATE (ID_LOTE_ABATE, ID_REGISTRO_ABATE, CODIGO_EMPRESA,"
    " PROCEDENCIA_CAMARA, PROCEDENCIA_CAMARA_B, PROCEDENCIA_CURRAL, ID_TIPIFICACAO, ID_TIPIFICACAO_B)",
    // The day's carcasses with their lot and chamber: the header rows and the legend read them
    // from here, not from carcass rows scattered over a year of history.
    "CREATE INDEX IX_REGISTRO_ABATE_DATA ON REGISTRO_ABATE (DATA_ABATE, ID_LOTE_ABATE, PROCEDENCIA_CAMARA)",
    "CREATE INDEX IX_HISTORICO_ANOMALIA_REGISTRO ON HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, PONTO_CONTROLE)",
};

const char *const View = "CREATE VIEW V_DESCRICAO_PONTO_CONTROLE AS"
                         " SELECT PONTO_CONTROLE, DESCRICAO, ORDEM FROM PONTO_CONTROLE";

QByteArray columnCheck(const Column &c)
{
    const QByteArray name(c.name);
    switch (c.check) {
    case Check::None:
        return {};
    case Check::Text:
        return " CHECK (" + name + " <> '')";
    case Check::DateTime:
        return " CHECK (" + name + " GLOB '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')";
    }
    return {};
}

QByteArray createTableSql(const Table &t)
{
    QByteArray sql = "CREATE TABLE " + QByteArray(t.name) + " (";
    for (const Column &c : t.columns) {
        sql += "\n  " + QByteArray(c.name) + ' ' + c.type;
        if (*c.constraint)
            sql += ' ' + QByteArray(c.constraint);
        sql += columnCheck(c) + ',';
    }
    // Keyed tables are stored in key order: no separate key index, lookups by id go straight
    // to the row.
    sql += "\n  PRIMARY KEY (" + QByteArray(t.key) + ")\n) WITHOUT ROWID";
    return sql;
}

}  // namespace

void PlantSchema::createTables(sqlite3 *db)
{
    for (const Table &t : Tables)
        execPlantSql(db, createTableSql(t).constData());
    execPlantSql(db, View);
    execPlantSql(db, QByteArray("PRAGMA user_version = " + QByteArray::number(Version)).constData());
}

void PlantSchema::createIndexes(sqlite3 *db)
{
    for (const char *sql : Indexes)
        execPlantSql(db, sql);
}

void PlantSchema::create(sqlite3 *db)
{
    PlantTransaction transaction(db);
    createTables(db);
    createIndexes(db);
    transaction.commit();
}

QStringList PlantSchema::tableNames()
{
    QStringList names;
    for (const Table &t : Tables)
        names << QString::fromLatin1(t.name);
    return names;
}
