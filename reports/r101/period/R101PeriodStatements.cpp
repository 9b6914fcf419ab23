#include "reports/r101/period/R101PeriodStatements.h"

#include "reports/r101/R101Statements.h"

namespace R101PeriodStatements {

QStringList linha()
{
    return {
        QStringLiteral("SELECT LP.ID_LINHA_PRODUCAO || ' - ' || LP.DESCRICAO LINHA_PRODUCAO,"),
        // The establishment as the day's report writes it under its title.
        QStringLiteral("       'Serviço de Inspeção Federal - ' ||"),
        QStringLiteral("       CASE WHEN LP.SIF IS NOT NULL AND LP.LOCAL_PRODUCAO IS NOT NULL"),
        QStringLiteral("            THEN LP.SIF || ' - ' || LP.LOCAL_PRODUCAO"),
        QStringLiteral("            ELSE NVL(E.SIF, '') || ' - ' ||"),
        QStringLiteral("                 NVL(LP.LOCAL_PRODUCAO, NVL(E.CIDADE, '') || '-' || NVL(E.UF, '')) END SIF"),
        QStringLiteral("  FROM ZELAN_PCP.LINHA_PRODUCAO LP"),
        QStringLiteral("  JOIN ZELAN_FIS.EMPRESA E ON E.CODIGO_EMPRESA = LP.CODIGO_EMPRESA"),
        QStringLiteral(" WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
    };
}

namespace {

// The condemnations of one carcass side of the period's lots L, under the header row the
// typification selects, as the day's counts sort them: rendering -> "Condenações", other
// condemnation -> "Não Apreendidas", seizure -> the 'DIF' control point ("Sequestro"); side A
// only for a company with PARAMETROS.
QStringList condenacoes(bool sideA)
{
    QStringList lines = {
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT L.DIA, 'M', 'DIF',"),
        QStringLiteral("               CASE WHEN TF.GRAXARIA = 1 THEN 1 ELSE 0 END,"),
        QStringLiteral("               CASE WHEN TF.GRAXARIA = 0 THEN 1 ELSE 0 END, 0.5"),
        QStringLiteral("          FROM LOTES_PERIODO L"),
        QStringLiteral("          JOIN ZELAN_PEC.REGISTRO_ABATE R ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.TIPIFICACAO_GADO TF ON TF.ID_TIPIFICACAO_GADO = R.%1")
            .arg(sideA ? QStringLiteral("ID_TIPIFICACAO") : QStringLiteral("ID_TIPIFICACAO_B")),
    };
    if (sideA)
        lines << QStringLiteral("          JOIN ZELAN_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA");
    lines << QStringLiteral("         WHERE (TF.GRAXARIA = 1 OR (TF.GRAXARIA IN (0, 2, 3) AND TF.CONDENACAO = 1))");
    lines << R101Statements::qualifyingDif();
    return lines;
}

}  // namespace

QStringList quantidadesDia()
{
    QStringList lines = {QStringLiteral("WITH LOTES_PERIODO AS (")};
    // Each lot's received head and carcasses as its row of the day's report has them.
    lines << R101Statements::lotesPeriodo({
        // One group per day, not per time stamp; the range on L.DATA stays bare for its index.
        QStringLiteral("L.ID_LOTE_ABATE, L.ID_DESTINO_ABATE, TRUNC(L.DATA) DIA,"),
        QStringLiteral("               (SELECT SUM(C.QUANTIDADE) FROM ZELAN_PEC.LOTE_ABATE_CURRAL C"),
        QStringLiteral("                 WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE) RECEBIDOS,"),
        QStringLiteral("               (SELECT COUNT(*) FROM ZELAN_PEC.REGISTRO_ABATE R"),
        QStringLiteral("                 WHERE R.ID_LOTE_ABATE = L.ID_LOTE_ABATE) CARCACAS"),
    });
    lines << QStringList{
        QStringLiteral("       )"),
        QStringLiteral("SELECT DIA, GRUPO, SIGLA, CONDENACAO, NAO_APREENDIDAS, SUM(QTDE) QTDE"),
        QStringLiteral("  FROM (/* the day's lots, received head and carcasses */"),
        QStringLiteral("        SELECT L.DIA, 'T' GRUPO, 'LOTES' SIGLA, 0 CONDENACAO, 0 NAO_APREENDIDAS, 1 QTDE"),
        QStringLiteral("          FROM LOTES_PERIODO L"),
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT L.DIA, 'T', 'RECEBIDOS', 0, 0, L.RECEBIDOS FROM LOTES_PERIODO L"),
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT L.DIA, 'T', 'CARCACAS', 0, 0, L.CARCACAS FROM LOTES_PERIODO L"),
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        /* downgrades at a control point */"),
        QStringLiteral("        SELECT L.DIA, 'M', H.PONTO_CONTROLE, 0, 0, CASE WHEN H.BANDA = 'AB' THEN 1 ELSE 0.5 END"),
        QStringLiteral("          FROM LOTES_PERIODO L"),
        QStringLiteral("          JOIN ZELAN_PEC.REGISTRO_ABATE R ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.HISTORICO_ANOMALIA H ON H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = H.PONTO_CONTROLE"),
        QStringLiteral("         WHERE H.PONTO_CONTROLE <> 'DIF' AND H.PONTO_CONTROLE <> 'CUR'"),
        QStringLiteral("           AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL"),
        QStringLiteral("           AND H.ID_HABILITACAO_ANTERIOR = L.ID_DESTINO_ABATE"),
        QStringLiteral("        UNION ALL"),
        // The session routine once per lot, not once per carcass: a scalar sub-query, which Oracle
        // evaluates once per lot even where it merges the view into the join with the carcasses.
        QStringLiteral("        /* corral */"),
        QStringLiteral("        SELECT PL.DIA, 'M', 'CUR', 0, 0, 1"),
        QStringLiteral("          FROM (SELECT L.ID_LOTE_ABATE, L.DIA,"),
        QStringLiteral("                       (SELECT zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia("
                       "0, 0, L.ID_LOTE_ABATE) FROM DUAL) PROXIMA_PROCEDENCIA"),
        QStringLiteral("                  FROM LOTES_PERIODO L) PL"),
        QStringLiteral("          JOIN ZELAN_PEC.REGISTRO_ABATE R ON R.ID_LOTE_ABATE = PL.ID_LOTE_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = 'CUR'"),
        QStringLiteral("         WHERE R.PROCEDENCIA_CURRAL <> PL.PROXIMA_PROCEDENCIA"),
    };
    lines << condenacoes(true);
    lines << condenacoes(false);
    lines << QStringLiteral("       )") << QStringLiteral(" GROUP BY DIA, GRUPO, SIGLA, CONDENACAO, NAO_APREENDIDAS");
    return lines;
}

}  // namespace R101PeriodStatements
