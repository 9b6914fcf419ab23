// Oracle statements through the embedded engine's dialect layer: the rewriter first, then, when
// it accepts the statement, the result runs on an in-memory plant database with the Oracle
// functions registered, read-only as the module's own connection is.
#include "FuzzCheck.h"
#include "platform/core/Errors.h"
#include "platform/data/SqlLexer.h"
#include "platform/plantdb/OracleFunctions.h"
#include "platform/plantdb/OracleRewriter.h"
#include "platform/plantdb/PlantSchema.h"

#include <QByteArray>
#include <QString>
#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>

namespace {

// What the rewriter promises to leave as written: text literals (in standard quoting), quoted
// names and placeholders, in their order (it only adds empty texts, for NVL). Read with the data
// layer's lexer, the one the rewriter reads statements by; a text it produces must always lex.
QStringList keptTokens(const QString &s)
{
    const SqlLexer::Result lexed = SqlLexer::tokenize(s);
    FUZZ_CHECK(lexed.error.isEmpty());
    QStringList kept;
    for (const SqlLexer::Token &t : lexed.tokens) {
        if (t.kind == SqlLexer::Kind::String)
            kept << SqlLexer::standardQuoted(t).remove(
                QRegularExpression(QStringLiteral("^N")));  // N'...': a word, then the literal
        else if (t.kind == SqlLexer::Kind::QuotedName || t.kind == SqlLexer::Kind::Placeholder)
            kept << t.text;
    }
    return kept;
}

// The plant database's schema under the plant's schema names, as the module's connection sees
// it once the role is enabled, with a few rows so that functions meet column values too.
struct EmbeddedEngine {
    sqlite3 *db = nullptr;
    EmbeddedSession session;
    long long steps = 0;

    static constexpr long long MaxSteps = 200000;

    EmbeddedEngine()
    {
        FUZZ_CHECK(sqlite3_open(":memory:", &db) == SQLITE_OK);
        PlantSchema::create(db);
        exec(
            "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF) VALUES (1, 'Frigorífico Modelo', '1234', 'Cidade', 'SP');"
            "INSERT INTO LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) VALUES (1, 1, 'Bovinos', 1, 'M');"
            "INSERT INTO DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) VALUES (1, 'UE', 'União Europeia', 1), (2, 'MI', 'Mercado Interno', NULL);"
            "INSERT INTO PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM) VALUES ('DIF', 'Condenações', 1), ('PH', 'pH', 2);"
            "INSERT INTO ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, QUANTIDADE) VALUES (100, 1, 1, 20);"
            "INSERT INTO LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, DATA, ID_DESTINO_ABATE, ID_ORDEM_COMPRA_GADO)"
            " VALUES (10, 1, '2024-03-14 00:00:00', 1, 100), (11, 2, '2024-03-14 00:00:00', 2, 100);"
            "INSERT INTO R101_DB_USER_COMPANY (USERNAME, CODIGO_EMPRESA) VALUES ('TESTE', 1);");
        sqlite3_int64 size = 0;
        unsigned char *image = sqlite3_serialize(db, "main", &size, 0);
        FUZZ_CHECK(image);
        for (const char *schema : {"ZELAN", "ZELAN_PCP", "ZELAN_FIS", "ZELAN_PEC"}) {
            exec(QByteArray("ATTACH ':memory:' AS ") + schema);
            auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(size)));
            memcpy(copy, image, size_t(size));
            FUZZ_CHECK(
                sqlite3_deserialize(db, schema, copy, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
                == SQLITE_OK);
        }
        sqlite3_free(image);

        // The connection settings the engine makes after opening.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        exec("PRAGMA case_sensitive_like = ON");
        session.user = QStringLiteral("TESTE");
        session.handle = db;
        FUZZ_CHECK(registerOracleFunctions(db, &session));
        exec("CREATE TEMP VIEW DUAL AS SELECT 'X' AS DUMMY");

        // From here on statements only read, as on the module's read-only connection, and no
        // input may write a file, attach one or run away with time or memory.
        sqlite3_set_authorizer(db, &EmbeddedEngine::authorize, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 4);
        sqlite3_progress_handler(db, 1000, &EmbeddedEngine::progress, this);
    }

    void exec(const QByteArray &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "fuzz set-up failed: %s\n", error);
            std::abort();
        }
    }

    static int authorize(void *, int action, const char *, const char *, const char *, const char *)
    {
        switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        default:
            return SQLITE_DENY;
        }
    }

    static int progress(void *self)
    {
        auto *engine = static_cast<EmbeddedEngine *>(self);
        return ++engine->steps > MaxSteps / 1000 ? 1 : 0;
    }

    void run(const QString &statement)
    {
        session.company = 0;
        session.nlsSet = false;
        steps = 0;
        const QByteArray sql = statement.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK || !stmt)
            return;
        if (sqlite3_stmt_readonly(stmt)) {
            // Parameters get a number or a text, by position, as bound values would.
            for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
                if (i % 2)
                    sqlite3_bind_int(stmt, i, 10);
                else
                    sqlite3_bind_text(stmt, i, "2024-03-14 00:00:00", -1, SQLITE_STATIC);
            }
            for (int rows = 0; rows < 1000 && sqlite3_step(stmt) == SQLITE_ROW; ++rows) {
                for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                    sqlite3_column_text(stmt, c);
            }
        }
        sqlite3_finalize(stmt);
    }
};

EmbeddedEngine &engine()
{
    static EmbeddedEngine e;
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString statement = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    QString role, password;
    if (OracleRewriter::parseSetRole(statement, &role, &password)) {
        FUZZ_CHECK(!role.isEmpty() && !password.isEmpty());
        FUZZ_CHECK(!role.contains(QLatin1Char(' ')) && !password.contains(QLatin1Char('"')));
        // A password with a blank can only have come quoted.
        FUZZ_CHECK(!password.contains(QLatin1Char(' ')) || statement.contains(QLatin1Char('"') + password + QLatin1Char('"')));
    }

    QString rewritten;
    try {
        rewritten = OracleRewriter::rewrite(statement);
    } catch (const ModuleError &) {
        return 0;  // refused with a message, as designed
    }
    // NVL's rewriting adds empty texts (Oracle's NULL as text); everything else stays as written.
    const auto withoutEmptyTexts = [](QStringList kept) {
        kept.removeAll(QStringLiteral("''"));
        return kept;
    };
    FUZZ_CHECK(withoutEmptyTexts(keptTokens(rewritten)) == withoutEmptyTexts(keptTokens(statement)));
    FUZZ_CHECK(keptTokens(rewritten).count(QStringLiteral("''")) >= keptTokens(statement).count(QStringLiteral("''")));
    engine().run(rewritten);
    return 0;
}
