#include "reports/r101/R101Statements.h"

namespace R101Statements {

QString dateRange(const QString &column, const QString &firstParam, const QString &lastParam)
{
    return QStringLiteral("%1 >= CAST(:%2 AS DATE) AND %1 < CAST(:%3 AS DATE) + 1").arg(column, firstParam, lastParam);
}

QString dayRange(const QString &column, const QString &param)
{
    return dateRange(column, param, param);
}

QStringList linhaProducao()
{
    return {
        QStringLiteral("select /*PRG#8428*/ *"),
        QStringLiteral("  from (select l.id_linha_producao, l.codigo_empresa, l.descricao,"),
        QStringLiteral("               case when l.codigo_empresa = ZELAN.PKG_ZELAN.Get_Empresa then 1 else 2 end campo_ordem"),
        QStringLiteral("          from zelan_pcp.linha_producao l"),
        QStringLiteral("          join zelan_fis.empresa e on l.codigo_empresa = e.codigo_empresa"),
        QStringLiteral("         where l.Ativa = 1"),
        QStringLiteral("           and ZELAN.PERMISSAO_EMPRESA(e.codigo_empresa) = 1"),
        QStringLiteral("           and l.tipo_processo = 'M')"),
        // By the characters' codes whatever the session's NLS_SORT, as on the embedded engine.
        QStringLiteral(" order by campo_ordem, NLSSORT(descricao, 'NLS_SORT=BINARY')"),
    };
}

namespace {

// The establishment under the report's title, from the line LP and its company E: "Serviço de
// Inspeção Federal - <SIF> - <place>", its first line after `lead`, the others aligned under it.
QStringList sifColumn(const QString &lead, const QString &after)
{
    const QString indent(lead.size(), QLatin1Char(' '));
    return {
        lead + QStringLiteral("'Serviço de Inspeção Federal - ' ||"),
        indent + QStringLiteral("CASE WHEN LP.SIF IS NOT NULL AND LP.LOCAL_PRODUCAO IS NOT NULL"),
        indent + QStringLiteral("     THEN LP.SIF || ' - ' || LP.LOCAL_PRODUCAO"),
        indent + QStringLiteral("     ELSE NVL(E.SIF, '') || ' - ' ||"),
        indent + QStringLiteral("          NVL(LP.LOCAL_PRODUCAO, NVL(E.CIDADE, '') || '-' || NVL(E.UF, '')) END SIF") + after,
    };
}

}  // namespace

QStringList relatorio()
{
    QStringList lines = {
        QStringLiteral("SELECT SIF, LOTE, DESTINO, ID_LINHA_PRODUCAO, P_DATA_ABATE, LINHA_PRODUCAO, USUARIO, ID_LOTE_ABATE,"),
        QStringLiteral("       SUM(TOTAL_RECEBIDO) TOTAL_RECEBIDO,"),
    };
    QStringList counts;
    for (int i = 1; i <= 19; ++i)
        counts << QStringLiteral("0 COLUNA%1").arg(i);
    for (int i = 1; i <= 19; ++i)
        counts << QStringLiteral("0 TOTAL%1").arg(i);
    lines << QStringLiteral("       ") + counts.join(QStringLiteral(", "));
    // Nullable operands of a concatenation are wrapped in NVL: Oracle reads NULL as empty there.
    lines << sifColumn(QStringLiteral("  FROM (SELECT "), QStringLiteral(","));
    lines << QStringList{
        // Two digits at least, never cut: a busy day has lots past 99, and LPAD to 2 would print
        // lot 123 as "12".
        QStringLiteral(
            "               LPAD(L.SEQUENCIA, CASE WHEN LENGTH(L.SEQUENCIA) > 2 THEN LENGTH(L.SEQUENCIA) ELSE 2 END, '0') LOTE,"),
        QStringLiteral("               DA.SIGLA DESTINO,"),
        QStringLiteral("               LP.ID_LINHA_PRODUCAO,"),
        QStringLiteral("               CAST(:DATA_ABATE AS DATE) P_DATA_ABATE,"),
        QStringLiteral("               LP.ID_LINHA_PRODUCAO || ' - ' || LP.DESCRICAO LINHA_PRODUCAO,"),
        QStringLiteral("               TRIM(USER) USUARIO,"),
        QStringLiteral("               L.ID_LOTE_ABATE,"),
        QStringLiteral("               (SELECT SUM(C.QUANTIDADE) FROM ZELAN_PEC.LOTE_ABATE_CURRAL C"),
        QStringLiteral("                 WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE) TOTAL_RECEBIDO"),
        QStringLiteral("          FROM ZELAN_PCP.LINHA_PRODUCAO LP, ZELAN_FIS.EMPRESA E, ZELAN_PEC.DESTINO_ABATE DA,"),
        QStringLiteral("               ZELAN_PEC.LOTE_ABATE L, ZELAN_PEC.ORDEM_COMPRA_GADO OC"),
        QStringLiteral("         WHERE OC.CODIGO_EMPRESA = LP.CODIGO_EMPRESA"),
        QStringLiteral("           AND DA.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE"),
        QStringLiteral("           AND L.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO"),
        QStringLiteral("           AND OC.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO"),
        QStringLiteral("           AND E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"),
        QStringLiteral("           AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
        QStringLiteral("           AND ") + dayRange(QStringLiteral("L.DATA")) + QLatin1Char(')'),
        QStringLiteral(" GROUP BY SIF, LOTE, DESTINO, ID_LINHA_PRODUCAO, P_DATA_ABATE, LINHA_PRODUCAO, USUARIO, ID_LOTE_ABATE"),
        // By number: "100" after "99", not between "10" and "11".
        QStringLiteral(" ORDER BY LENGTH(LOTE), LOTE"),
    };
    return lines;
}

QStringList linhaSemLotes()
{
    QStringList lines = {QStringLiteral("SELECT LP.ID_LINHA_PRODUCAO || ' - ' || LP.DESCRICAO LINHA_PRODUCAO,")};
    lines << sifColumn(QStringLiteral("       "), QStringLiteral(","));
    lines << QStringList{
        QStringLiteral("       TRIM(USER) USUARIO"),
        QStringLiteral("  FROM ZELAN_PCP.LINHA_PRODUCAO LP"),
        QStringLiteral("  JOIN ZELAN_FIS.EMPRESA E ON E.CODIGO_EMPRESA = LP.CODIGO_EMPRESA"),
        QStringLiteral(" WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
    };
    return lines;
}

QStringList emissaoRelatorio()
{
    return {
        QStringLiteral("select data_emissao_relatorio"),
        QStringLiteral("  from zelan_pec.parametros"),
        QStringLiteral("  where codigo_empresa = :codigo_empresa"),
    };
}

QStringList siglasCabecalho()
{
    // RAMO, ORDEM_RAMO and CHAVE_RAMO give the union a fixed order: the limit of 22 rows keeps
    // the first rows in branch order, and rows equal on group, priority and condemnation keep
    // that order too, as the layout expects ('DIF' under "Sequestro" before "Não Apreendidas").
    // CHAVE_RAMO sorts by its characters' codes whatever the session's NLS_SORT, so the rows kept
    // and their order are the same on every server; the union is ordered from outside, where
    // an order may be an expression.
    return {
        QStringLiteral("SELECT CABECALHO, SIGLA, TIPO_GRUPO, CONDENACAO, NAO_APREENDIDAS"),
        QStringLiteral("  FROM (SELECT *"),
        QStringLiteral("          FROM (SELECT * FROM ("),
        QStringLiteral("                SELECT SUBSTR(V.DESCRICAO, 1, 20) CABECALHO, V.PONTO_CONTROLE SIGLA, 'M' TIPO_GRUPO,"),
        QStringLiteral("                       V.ORDEM PRIORIDADE, 0 CONDENACAO, 0 NAO_APREENDIDAS,"),
        QStringLiteral("                       1 RAMO, V.ORDEM ORDEM_RAMO, V.PONTO_CONTROLE CHAVE_RAMO"),
        QStringLiteral("                  FROM ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V"),
        QStringLiteral("                 WHERE V.PONTO_CONTROLE <> 'PH'"),
        QStringLiteral("                UNION ALL"),
        QStringLiteral("                SELECT 'Condenações', 'DIF', 'M', 4, 1, 0, 2, 0, 'DIF' FROM DUAL"),
        QStringLiteral("                UNION ALL"),
        QStringLiteral("                SELECT 'Não Apreendidas', 'DIF', 'M', 4, 0, 1, 3, 0, 'DIF' FROM DUAL"),
        QStringLiteral("                UNION ALL"),
        // The caption is cut once per origin, not once per carcass.
        QStringLiteral("                SELECT SUBSTR(SIGLA, 1, 20), SIGLA, 'P', PRIORIDADE, 0, 0, 4, PRIORIDADE, SIGLA"),
        QStringLiteral("                  FROM (SELECT DISTINCT NVL(D.SIGLA, D2.SIGLA) SIGLA,"),
        QStringLiteral("                               99 + NVL(NVL(D.PRIORIDADE, D2.PRIORIDADE), 0) PRIORIDADE"),
        // The day's chambers per lot first: a lot's carcasses share a handful of them.
        QStringLiteral("                          FROM (SELECT DISTINCT ID_LOTE_ABATE, PROCEDENCIA_CAMARA"),
        QStringLiteral("                                  FROM ZELAN_PEC.REGISTRO_ABATE"),
        QStringLiteral("                                 WHERE ") + dayRange(QStringLiteral("DATA_ABATE"))
            + QStringLiteral(") R"),
        QStringLiteral("                          JOIN ZELAN_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"),
        QStringLiteral(
            "                          JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
        QStringLiteral(
            "                          LEFT JOIN ZELAN_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = R.PROCEDENCIA_CAMARA"),
        QStringLiteral("                          JOIN ZELAN_PEC.DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE"),
        QStringLiteral("                         WHERE OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)"),
        QStringLiteral("                UNION ALL"),
        QStringLiteral("                SELECT 'TOTAL', 'TOTAL', 'P', 9999, 0, 0, 5, 0, 'TOTAL' FROM DUAL)"),
        QStringLiteral("                ORDER BY RAMO, ORDEM_RAMO, NLSSORT(CHAVE_RAMO, 'NLS_SORT=BINARY'))"),
        QStringLiteral("         WHERE ROWNUM <= 22)"),
        QStringLiteral(" ORDER BY TIPO_GRUPO, PRIORIDADE, CONDENACAO, RAMO, ORDEM_RAMO, NLSSORT(CHAVE_RAMO, 'NLS_SORT=BINARY')"),
    };
}

QStringList qualifyingDif()
{
    return {
        QStringLiteral("           AND EXISTS (SELECT 1"),
        QStringLiteral("                         FROM ZELAN_PEC.HISTORICO_ANOMALIA HH"),
        QStringLiteral(
            "                         JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE VH ON VH.PONTO_CONTROLE = HH.PONTO_CONTROLE"),
        QStringLiteral("                        WHERE HH.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
        QStringLiteral("                          AND HH.PONTO_CONTROLE = 'DIF'"),
        QStringLiteral("                          AND L.ID_DESTINO_ABATE <> HH.ID_HABILITACAO_ATUAL"),
        QStringLiteral("                          AND HH.MOTIVO_DESCLASSIFICACAO = TF.MOTIVO_DESCLASSIFICACAO"),
        QStringLiteral("                          AND NOT EXISTS (SELECT 1"),
        QStringLiteral("                                            FROM ZELAN_PEC.HISTORICO_ANOMALIA HHH"),
        QStringLiteral("                                            JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE VHH"),
        QStringLiteral("                                              ON VHH.PONTO_CONTROLE = HHH.PONTO_CONTROLE"),
        QStringLiteral("                                           WHERE HHH.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
        QStringLiteral("                                             AND VHH.ORDEM < VH.ORDEM"),
        QStringLiteral("                                             AND L.ID_DESTINO_ABATE <> HHH.ID_HABILITACAO_ATUAL))"),
    };
}

namespace {

// The day's carcasses of the line, each with its lot L: every lot the report lists is among them.
QStringList dayCarcasses()
{
    // Aliases L, OC and R are fixed here, and dayFilter() and qualifyingDif() refer to them. The
    // joins are inner, so a lot without carcass records adds nothing to a branch built on this and
    // its figures end up as missing rows.
    return {
        QStringLiteral("          FROM ZELAN_PEC.LOTE_ABATE L"),
        QStringLiteral("          JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
        QStringLiteral("          JOIN ZELAN_PEC.REGISTRO_ABATE R ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE"),
    };
}

QString dayFilter()
{
    return QStringLiteral("         WHERE ") + dayRange(QStringLiteral("L.DATA"))
        + QStringLiteral(" AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO");
}

// The condemnations of one carcass side, under the header row the typification selects:
// rendering -> "Condenações" (CONDENACAO 1), other condemnation -> "Não Apreendidas"
// (NAO_APREENDIDAS 1), seizure -> the 'DIF' control point; side A only for a company with
// PARAMETROS.
QStringList dayCondemnations(bool sideA)
{
    // One branch per side does the work of three in totais(): the flags are computed from GRAXARIA
    // instead of being compared with binds. GRAXARIA 1 gives 1/0, 0 gives 0/1, and 2 or 3 gives
    // 0/0, which is the key of the 'DIF' control point.
    QStringList lines = {
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT R.ID_LOTE_ABATE, 'M' TIPO_GRUPO, 'DIF' SIGLA,"),
        QStringLiteral("               CASE WHEN TF.GRAXARIA = 1 THEN 1 ELSE 0 END CONDENACAO,"),
        QStringLiteral("               CASE WHEN TF.GRAXARIA = 0 THEN 1 ELSE 0 END NAO_APREENDIDAS, 0.5 QTDE"),
    };
    lines << dayCarcasses();
    lines << QStringLiteral("          JOIN ZELAN_PEC.TIPIFICACAO_GADO TF ON TF.ID_TIPIFICACAO_GADO = R.%1")
                 .arg(sideA ? QStringLiteral("ID_TIPIFICACAO") : QStringLiteral("ID_TIPIFICACAO_B"));
    if (sideA)
        lines << QStringLiteral("          JOIN ZELAN_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA");
    lines << dayFilter();
    // Values of GRAXARIA outside 0 to 3, and null, are dropped here; without this test they would
    // fall into the 0/0 case of the flags above. The outer parentheses keep the OR from overriding
    // the date and line filter before it and the 'DIF' test after it.
    lines << QStringLiteral("           AND (TF.GRAXARIA = 1 OR (TF.GRAXARIA IN (0, 2, 3) AND TF.CONDENACAO = 1))");
    lines << qualifyingDif();
    return lines;
}

// The day's carcasses counted per lot and pair of chambers, named once at the head of the day's
// counts and read by the origin and TOTAL branches: a lot has few such pairs, so each origin is
// looked up once per pair and side rather than once per carcass side.
QStringList dayChamberPairs()
{
    QStringList lines = {
        QStringLiteral("WITH LADOS_DIA AS ("),
        QStringLiteral("        SELECT L.ID_LOTE_ABATE, L.ID_DESTINO_ABATE, R.PROCEDENCIA_CAMARA, R.PROCEDENCIA_CAMARA_B,"),
        QStringLiteral("               COUNT(*) CARCACAS"),
    };
    lines << dayCarcasses() << dayFilter()
          << QStringLiteral(
                 "         GROUP BY L.ID_LOTE_ABATE, L.ID_DESTINO_ABATE, R.PROCEDENCIA_CAMARA, R.PROCEDENCIA_CAMARA_B)");
    return lines;
}

// The origin of one carcass side (its chamber's destination, else the lot's). An origin whose
// abbreviation is 'TOTAL' would add to the TOTAL column twice: that column counts every side.
QStringList dayOrigins(const QString &column)
{
    // The column names come from the first branch of the union, so the values here have to keep
    // its order: lot, group, abbreviation, the two flags, quantity. The <> test also drops a null
    // abbreviation, which could match no header row anyway; the TOTAL branch still counts those
    // sides.
    return {
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT C.ID_LOTE_ABATE, 'P', NVL(D.SIGLA, D2.SIGLA), 0, 0, 0.5 * C.CARCACAS"),
        QStringLiteral("          FROM LADOS_DIA C"),
        QStringLiteral("          LEFT JOIN ZELAN_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = C.%1").arg(column),
        QStringLiteral("          JOIN ZELAN_PEC.DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = C.ID_DESTINO_ABATE"),
        QStringLiteral("         WHERE NVL(D.SIGLA, D2.SIGLA) <> 'TOTAL'"),
    };
}

}  // namespace

QStringList quantidadesDia()
{
    QStringList lines = dayChamberPairs();
    lines << QStringList{
        QStringLiteral("SELECT ID_LOTE_ABATE, TIPO_GRUPO, SIGLA, CONDENACAO, NAO_APREENDIDAS, SUM(QTDE) QTDE"),
        QStringLiteral("  FROM (/* downgrades at a control point */"),
        QStringLiteral(
            "        SELECT R.ID_LOTE_ABATE, 'M' TIPO_GRUPO, H.PONTO_CONTROLE SIGLA, 0 CONDENACAO, 0 NAO_APREENDIDAS,"),
        QStringLiteral("               CASE WHEN H.BANDA = 'AB' THEN 1 ELSE 0.5 END QTDE"),
    };
    lines << dayCarcasses();
    lines << QStringList{
        QStringLiteral("          JOIN ZELAN_PEC.HISTORICO_ANOMALIA H ON H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = H.PONTO_CONTROLE"),
        dayFilter(),
        QStringLiteral("           AND H.PONTO_CONTROLE <> 'DIF' AND H.PONTO_CONTROLE <> 'CUR'"),
        QStringLiteral("           AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL"),
        QStringLiteral("           AND H.ID_HABILITACAO_ANTERIOR = L.ID_DESTINO_ABATE"),
        QStringLiteral("        UNION ALL"),
        // The session routine once per lot, not once per carcass: the inline view is distinct.
        // A scalar sub-query: Oracle calls the routine once per lot even where it merges the view.
        QStringLiteral("        /* corral */"),
        QStringLiteral("        SELECT R.ID_LOTE_ABATE, 'M', 'CUR', 0, 0, 1"),
        QStringLiteral("          FROM (SELECT DISTINCT L.ID_LOTE_ABATE,"),
        QStringLiteral("                       (SELECT zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia("
                       "0, 0, L.ID_LOTE_ABATE) FROM DUAL) PROXIMA_PROCEDENCIA"),
        QStringLiteral("                  FROM ZELAN_PEC.LOTE_ABATE L"),
        QStringLiteral(
            "                  JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
        QStringLiteral("                 WHERE ") + dayRange(QStringLiteral("L.DATA"))
            + QStringLiteral(" AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO) PL"),
        QStringLiteral("          JOIN ZELAN_PEC.REGISTRO_ABATE R ON R.ID_LOTE_ABATE = PL.ID_LOTE_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = 'CUR'"),
        QStringLiteral("         WHERE R.PROCEDENCIA_CURRAL <> PL.PROXIMA_PROCEDENCIA"),
    };
    lines << dayCondemnations(true);
    lines << dayCondemnations(false);
    lines << dayOrigins(QStringLiteral("PROCEDENCIA_CAMARA"));
    lines << dayOrigins(QStringLiteral("PROCEDENCIA_CAMARA_B"));
    lines << QStringLiteral("        UNION ALL")
          << QStringLiteral("        /* both sides of every carcass, whatever their origin, one row per lot */")
          << QStringLiteral("        SELECT C.ID_LOTE_ABATE, 'P', 'TOTAL', 0, 0, SUM(C.CARCACAS)")
          << QStringLiteral("          FROM LADOS_DIA C")
          << QStringLiteral("          JOIN ZELAN_PEC.DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = C.ID_DESTINO_ABATE")
          << QStringLiteral("         GROUP BY C.ID_LOTE_ABATE");
    lines << QStringLiteral("       )")
          << QStringLiteral(" GROUP BY ID_LOTE_ABATE, TIPO_GRUPO, SIGLA, CONDENACAO, NAO_APREENDIDAS");
    return lines;
}

QStringList legendaHabilitacao()
{
    return {
        // Sorted from outside the DISTINCT, where the order may be an expression: by the codes
        // of the abbreviation's characters whatever the session's NLS_SORT.
        QStringLiteral("SELECT SIGLA, DESCRICAO, PRIORIDADE"),
        QStringLiteral("  FROM (SELECT DISTINCT NVL(D.SIGLA, D2.SIGLA) SIGLA,"),
        QStringLiteral("               NVL(D.DESCRICAO, D2.DESCRICAO) DESCRICAO,"),
        QStringLiteral("               NVL(NVL(D.PRIORIDADE, D2.PRIORIDADE), 0) PRIORIDADE"),
        // The day's chambers per lot first: a lot's carcasses share a handful of them.
        QStringLiteral("          FROM (SELECT DISTINCT ID_LOTE_ABATE, PROCEDENCIA_CAMARA"),
        QStringLiteral("                  FROM ZELAN_PEC.REGISTRO_ABATE"),
        QStringLiteral("                 WHERE ") + dayRange(QStringLiteral("DATA_ABATE")) + QStringLiteral(") R"),
        QStringLiteral("          JOIN ZELAN_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
        QStringLiteral("          LEFT JOIN ZELAN_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = R.PROCEDENCIA_CAMARA"),
        QStringLiteral("          JOIN ZELAN_PEC.DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE"),
        QStringLiteral("         WHERE OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)"),
        QStringLiteral(" ORDER BY PRIORIDADE, NLSSORT(SIGLA, 'NLS_SORT=BINARY')"),
    };
}

QStringList lotesPeriodo(const QStringList &columns)
{
    QStringList lines = columns;
    lines.first().prepend(QStringLiteral("        SELECT "));
    return lines << QStringList{
               QStringLiteral("          FROM ZELAN_PEC.LOTE_ABATE L"),
               QStringLiteral(
                   "          JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
               QStringLiteral("          JOIN ZELAN_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO"),
               QStringLiteral("                                          AND LP.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"),
               QStringLiteral("          JOIN ZELAN_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"),
               QStringLiteral("          JOIN ZELAN_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE"),
               QStringLiteral("         WHERE OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
               // From the first day's start to the end of the last day, the column bare.
               QStringLiteral("           AND ")
                   + dateRange(QStringLiteral("L.DATA"), QStringLiteral("PRIMEIRO_DIA"), QStringLiteral("ULTIMO_DIA")),
           };
}

QStringList lotesPorDia()
{
    QStringList lines = {
        QStringLiteral("SELECT DIA, COUNT(*) LOTES"),
        QStringLiteral("  FROM ("),
    };
    lines << lotesPeriodo({QStringLiteral("TRUNC(L.DATA) DIA")});
    lines << QStringLiteral("       )") << QStringLiteral(" GROUP BY DIA");
    return lines;
}

}  // namespace R101Statements
