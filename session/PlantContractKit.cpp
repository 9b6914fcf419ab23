#include "session/PlantContractKit.h"

#include "session/PlantContract.h"

#include <QStringList>

namespace PlantContractKit {

namespace {

const QString Generated =
    QStringLiteral("-- Gerado a partir do contrato do banco da planta do módulo R101 (session/PlantContract.cpp).\n"
                   "-- Não edite à mão: um teste compara este arquivo com o contrato que o preflight\n"
                   "-- (r101-host --check) verifica.\n");

// 'A', 'B', ... for an IN list.
QString quotedList(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << QLatin1Char('\'') + n + QLatin1Char('\'');
    return out.join(QStringLiteral(", "));
}

QString roleAndGrants()
{
    QStringList lines = {
        Generated,
        QStringLiteral("-- O papel ZELAN_USER, que o módulo habilita com SET ROLE e a senha das configurações de"),
        QStringLiteral("-- implantação (R101_ROLE_PASSWORD ou database/rolePassword), com SELECT em cada objeto e"),
        QStringLiteral("-- EXECUTE em cada rotina que o módulo usa. Rode no SQL*Plus como um usuário com CREATE ROLE e"),
        QStringLiteral("-- GRANT ANY OBJECT PRIVILEGE (ou como dono dos esquemas). A senha é digitada, nunca gravada aqui:"),
        QStringLiteral("-- de 1 a 30 bytes, sem aspas (\"); a mesma vai para as configurações do módulo."),
        QString(),
        QStringLiteral("SET VERIFY OFF"),
        QStringLiteral("ACCEPT senha_papel CHAR PROMPT 'Senha do papel ZELAN_USER: ' HIDE"),
        QStringLiteral("ACCEPT usuario_modulo CHAR PROMPT 'Usuário do módulo (USER NAME das configurações): '"),
        QString(),
        QStringLiteral("CREATE ROLE ZELAN_USER IDENTIFIED BY \"&senha_papel\";"),
        QString(),
    };
    for (const PlantContract::Object &o : PlantContract::objects())
        lines << QStringLiteral("GRANT SELECT ON %1 TO ZELAN_USER;").arg(o.name);
    lines << QString();
    for (const QString &grant : PlantContract::executeGrants())
        lines << QStringLiteral("GRANT EXECUTE ON %1 TO ZELAN_USER;").arg(grant);
    lines << QString()
          << QStringLiteral("-- O usuário do módulo recebe o papel, que não fica entre os seus papéis padrão: um papel")
          << QStringLiteral("-- padrão é habilitado no log-in sem a senha, e o módulo o habilita com ela.")
          << QStringLiteral("GRANT ZELAN_USER TO &usuario_modulo;")
          << QStringLiteral("ALTER USER &usuario_modulo DEFAULT ROLE ALL EXCEPT ZELAN_USER;") << QString();
    return lines.join(QLatin1Char('\n'));
}

// A PL/SQL block creating the index when no index of the table begins with its columns.
QString indexBlock(const PlantContract::Index &index)
{
    const QString owner = index.table.section(QLatin1Char('.'), 0, 0);
    const QString table = index.table.section(QLatin1Char('.'), 1);
    QStringList leading;
    for (int i = 0; i < index.columns.size(); ++i)
        leading << QStringLiteral("SUM(CASE WHEN COLUMN_POSITION = %1 AND COLUMN_NAME = '%2' THEN 1 ELSE 0 END)")
                       .arg(i + 1)
                       .arg(index.columns[i]);
    return QStringList{
        QStringLiteral("-- %1 (%2): %3").arg(index.table, index.columns.join(QStringLiteral(", ")), index.why),
        QStringLiteral("DECLARE"),
        QStringLiteral("  existentes NUMBER;"),
        QStringLiteral("BEGIN"),
        QStringLiteral("  SELECT COUNT(*) INTO existentes FROM ("),
        QStringLiteral("    SELECT INDEX_OWNER, INDEX_NAME FROM ALL_IND_COLUMNS"),
        QStringLiteral("     WHERE TABLE_OWNER = '%1' AND TABLE_NAME = '%2'").arg(owner, table),
        QStringLiteral("     GROUP BY INDEX_OWNER, INDEX_NAME"),
        QStringLiteral("    HAVING %1 = %2);").arg(leading.join(QStringLiteral(" + "))).arg(index.columns.size()),
        QStringLiteral("  IF existentes = 0 THEN"),
        QStringLiteral("    EXECUTE IMMEDIATE 'CREATE INDEX %1.%2 ON %3 (%4) ONLINE';")
            .arg(owner, index.name, index.table, index.columns.join(QStringLiteral(", "))),
        QStringLiteral("    DBMS_OUTPUT.PUT_LINE('criado: %1.%2');").arg(owner, index.name),
        QStringLiteral("  ELSE"),
        QStringLiteral("    DBMS_OUTPUT.PUT_LINE('já existe um índice de %1 que começa por %2');")
            .arg(index.table, index.columns.join(QStringLiteral(", "))),
        QStringLiteral("  END IF;"),
        QStringLiteral("END;"),
        QStringLiteral("/"),
    }
        .join(QLatin1Char('\n'));
}

QString indexes()
{
    QStringList parts = {
        Generated,
        QStringLiteral("-- Os índices de que os comandos do módulo precisam, cada um criado (ONLINE, sem parar as"),
        QStringLiteral("-- gravações) só quando nenhum índice da tabela começa pelas mesmas colunas. Rode no SQL*Plus"),
        QStringLiteral("-- como o dono dos esquemas ou um usuário com CREATE ANY INDEX.\n"),
        QStringLiteral("SET SERVEROUTPUT ON\n"),
    };
    for (const PlantContract::Index &index : PlantContract::indexes())
        parts << indexBlock(index) + QLatin1Char('\n');
    return parts.join(QLatin1Char('\n'));
}

// The contract's columns and types as rows of a query: owner, object, column, expected types.
QString expectedColumns()
{
    QStringList rows;
    for (const PlantContract::Object &o : PlantContract::objects()) {
        for (const PlantContract::Column &c : o.columns) {
            rows << QStringLiteral("  SELECT '%1' DONO, '%2' OBJETO, '%3' COLUNA, '%4' TIPOS FROM DUAL")
                        .arg(o.owner(), o.objectName(), c.name, PlantContract::acceptedTypes(c.type).join(QLatin1Char('/')));
        }
    }
    return rows.join(QStringLiteral(" UNION ALL\n"));
}

QString check()
{
    QStringList objects;
    for (const PlantContract::Object &o : PlantContract::objects())
        objects << o.name;
    QStringList indexRows;
    for (const PlantContract::Index &index : PlantContract::indexes()) {
        indexRows << QStringLiteral("  SELECT '%1' DONO, '%2' TABELA, '%3' COLUNAS FROM DUAL")
                         .arg(index.table.section(QLatin1Char('.'), 0, 0), index.table.section(QLatin1Char('.'), 1),
                              index.columns.join(QLatin1Char(',')));
    }
    return QStringList{
        Generated,
        QStringLiteral("-- As consultas ao dicionário por trás do preflight, para quem prefere o SQL*Plus. Rode como o"),
        QStringLiteral("-- usuário do módulo, depois de SET ROLE ZELAN_USER IDENTIFIED BY \"<senha>\"; cada consulta lista"),
        QStringLiteral("-- o que falta ou está diferente (nenhuma linha: tudo certo), menos as três últimas, que mostram."),
        QString(),
        QStringLiteral("SET LINESIZE 200 PAGESIZE 100"),
        QString(),
        QStringLiteral("PROMPT Colunas do contrato que faltam ou têm outro tipo (CHAR, NVARCHAR2, ... quebram os comandos)"),
        QStringLiteral("SELECT E.DONO, E.OBJETO, E.COLUNA, E.TIPOS ESPERADO, C.DATA_TYPE ENCONTRADO"),
        QStringLiteral("  FROM (") + QLatin1Char('\n') + expectedColumns() + QStringLiteral(") E"),
        QStringLiteral("  LEFT JOIN ALL_TAB_COLUMNS C"),
        QStringLiteral("    ON C.OWNER = E.DONO AND C.TABLE_NAME = E.OBJETO AND C.COLUMN_NAME = E.COLUNA"),
        QStringLiteral(" WHERE C.DATA_TYPE IS NULL OR INSTR('/' || E.TIPOS || '/', '/' || C.DATA_TYPE || '/') = 0"),
        QStringLiteral(" ORDER BY 1, 2, 3;"),
        QString(),
        QStringLiteral("PROMPT Objetos em que o papel ZELAN_USER não tem SELECT"),
        QStringLiteral("SELECT O.COLUMN_VALUE OBJETO FROM TABLE(SYS.ODCIVARCHAR2LIST(%1)) O").arg(quotedList(objects)),
        QStringLiteral(
            " WHERE NOT EXISTS (SELECT 1 FROM ROLE_TAB_PRIVS P WHERE P.ROLE = 'ZELAN_USER' AND P.PRIVILEGE = 'SELECT'"),
        QStringLiteral("                      AND P.OWNER || '.' || P.TABLE_NAME = O.COLUMN_VALUE);"),
        QString(),
        QStringLiteral("PROMPT Rotinas em que o papel ZELAN_USER não tem EXECUTE"),
        QStringLiteral("SELECT O.COLUMN_VALUE ROTINA FROM TABLE(SYS.ODCIVARCHAR2LIST(%1)) O")
            .arg(quotedList(PlantContract::executeGrants())),
        QStringLiteral(
            " WHERE NOT EXISTS (SELECT 1 FROM ROLE_TAB_PRIVS P WHERE P.ROLE = 'ZELAN_USER' AND P.PRIVILEGE = 'EXECUTE'"),
        QStringLiteral("                      AND P.OWNER || '.' || P.TABLE_NAME = O.COLUMN_VALUE);"),
        QString(),
        QStringLiteral("PROMPT Índices de que os comandos precisam e que nenhum índice da tabela começa a cobrir"),
        QStringLiteral("SELECT N.DONO, N.TABELA, N.COLUNAS"),
        QStringLiteral("  FROM (") + QLatin1Char('\n') + indexRows.join(QStringLiteral(" UNION ALL\n")) + QStringLiteral(") N"),
        QStringLiteral(" WHERE NOT EXISTS ("),
        QStringLiteral("       SELECT 1 FROM ALL_IND_COLUMNS I"),
        QStringLiteral("        WHERE I.TABLE_OWNER = N.DONO AND I.TABLE_NAME = N.TABELA AND I.COLUMN_POSITION = 1"),
        QStringLiteral("          AND I.COLUMN_NAME = REGEXP_SUBSTR(N.COLUNAS, '[^,]+', 1, 1));"),
        QString(),
        QStringLiteral("PROMPT Limites de sessão do usuário (o módulo se reconecta quando o servidor encerra a sessão)"),
        PlantContract::resourceLimitsStatement() + QLatin1Char(';'),
        QString(),
        QStringLiteral("PROMPT Comparação e ordenação de textos da sessão (NLS_COMP deve ser BINARY)"),
        PlantContract::languageSettingsStatement() + QLatin1Char(';'),
        QString(),
        QStringLiteral("PROMPT Versão do servidor"),
        PlantContract::serverVersionStatement() + QLatin1Char(';'),
        QString(),
    }
        .join(QLatin1Char('\n'));
}

}  // namespace

QList<File> files()
{
    return {
        {QStringLiteral("01-role-and-grants.sql"), roleAndGrants()},
        {QStringLiteral("02-indexes.sql"), indexes()},
        {QStringLiteral("03-check.sql"), check()},
    };
}

}  // namespace PlantContractKit
