#include "tests/reports/R101PerLotCounts.h"

#include "platform/data/Connection.h"
#include "reports/r101/R101ReportData.h"
#include "reports/r101/R101Statements.h"

namespace {

// One condemnation sub-branch: 0.5 per carcass side whose typification passes `test`.
QStringList condemnation(const QString &comment, bool sideA, const QString &test, const QString &parameterTests)
{
    QStringList lines = {
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        /* %1 */").arg(comment),
        QStringLiteral("        SELECT 0.5 QTDE, 'M' TIPO_GRUPO, 0 ORDEM"),
        QStringLiteral("          FROM ZELAN_PEC.REGISTRO_ABATE R"),
        QStringLiteral("          JOIN ZELAN_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.TIPIFICACAO_GADO TF ON TF.ID_TIPIFICACAO_GADO = R.%1")
            .arg(sideA ? QStringLiteral("ID_TIPIFICACAO") : QStringLiteral("ID_TIPIFICACAO_B")),
    };
    if (sideA)
        lines << QStringLiteral("          JOIN ZELAN_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA");
    lines << QStringLiteral("         WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE") << QStringLiteral("           AND %1").arg(test)
          << QStringLiteral("           AND :TIPO_GRUPO = 'M' AND %1").arg(parameterTests);
    lines << R101Statements::qualifyingDif();
    return lines;
}

QStringList origins(const QString &column)
{
    return {
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT 0.5 QTDE, 'P' TIPO_GRUPO, 0 ORDEM"),
        QStringLiteral("          FROM ZELAN_PEC.REGISTRO_ABATE R"),
        QStringLiteral("          JOIN ZELAN_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"),
        QStringLiteral("          LEFT JOIN ZELAN_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = R.%1").arg(column),
        QStringLiteral("          JOIN ZELAN_PEC.DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE"),
        QStringLiteral("         WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE"),
        QStringLiteral("           AND :TIPO_GRUPO = 'P' AND :CONDENACAO = 0 AND :NAO_APREENDIDAS = 0"),
        QStringLiteral("           AND (NVL(D.SIGLA, D2.SIGLA) = :SIGLA OR :SIGLA = 'TOTAL')"),
    };
}

}  // namespace

QStringList R101PerLotCounts::statement()
{
    QStringList lines = {
        QStringLiteral("SELECT SUM(QTDE) QTDE, TIPO_GRUPO"),
        QStringLiteral("  FROM (SELECT SUM(QTDE) QTDE, TIPO_GRUPO, ORDEM"),
        QStringLiteral("          FROM (/* downgrades at a control point */"),
        QStringLiteral("                SELECT CASE WHEN H.BANDA = 'AB' THEN 1 ELSE 0.5 END QTDE, 'M' TIPO_GRUPO, V.ORDEM"),
        QStringLiteral("                  FROM ZELAN_PEC.REGISTRO_ABATE R"),
        QStringLiteral("                  JOIN ZELAN_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"),
        QStringLiteral("                  JOIN ZELAN_PEC.HISTORICO_ANOMALIA H ON H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
        QStringLiteral("                  JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = H.PONTO_CONTROLE"),
        QStringLiteral("                 WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE"),
        QStringLiteral("                   AND H.PONTO_CONTROLE = :SIGLA"),
        QStringLiteral("                   AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL"),
        QStringLiteral("                   AND H.ID_HABILITACAO_ANTERIOR = L.ID_DESTINO_ABATE"),
        QStringLiteral("                   AND :SIGLA <> 'DIF' AND :SIGLA <> 'CUR' AND :TIPO_GRUPO = 'M'"),
        QStringLiteral("                   AND :CONDENACAO = 0 AND :NAO_APREENDIDAS = 0"),
        QStringLiteral("                UNION ALL"),
        QStringLiteral("                /* corral */"),
        QStringLiteral("                SELECT 1 QTDE, 'M' TIPO_GRUPO, V.ORDEM"),
        QStringLiteral("                  FROM ZELAN_PEC.REGISTRO_ABATE R"),
        QStringLiteral("                  JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = 'CUR'"),
        QStringLiteral("                 WHERE R.ID_LOTE_ABATE = :ID_LOTE_ABATE"),
        QStringLiteral("                   AND :SIGLA = 'CUR'"),
        QStringLiteral("                   AND R.PROCEDENCIA_CURRAL <>"),
        QStringLiteral(
            "                       zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia(0, 0, :ID_LOTE_ABATE))"),
        QStringLiteral("         GROUP BY TIPO_GRUPO, ORDEM"),
    };
    lines << condemnation(QStringLiteral("CONDENACAO GRAXARIA"), true, QStringLiteral("TF.GRAXARIA = 1"),
                          QStringLiteral(":CONDENACAO = 1 AND :NAO_APREENDIDAS = 0"));
    lines << condemnation(QStringLiteral("CONDENACAO GRAXARIA"), false, QStringLiteral("TF.GRAXARIA = 1"),
                          QStringLiteral(":CONDENACAO = 1 AND :NAO_APREENDIDAS = 0 AND :SIGLA = 'DIF'"));
    lines << condemnation(QStringLiteral("CONDENACAO NE"), true, QStringLiteral("TF.GRAXARIA = 0 AND TF.CONDENACAO = 1"),
                          QStringLiteral(":CONDENACAO = 0 AND :NAO_APREENDIDAS = 1 AND :SIGLA = 'DIF'"));
    lines << condemnation(QStringLiteral("CONDENACAO NE"), false, QStringLiteral("TF.GRAXARIA = 0 AND TF.CONDENACAO = 1"),
                          QStringLiteral(":CONDENACAO = 0 AND :NAO_APREENDIDAS = 1 AND :SIGLA = 'DIF'"));
    lines << condemnation(QStringLiteral("CONDENACAO SEQUESTRO"), true,
                          QStringLiteral("TF.GRAXARIA IN (2, 3) AND TF.CONDENACAO = 1"),
                          QStringLiteral(":CONDENACAO = 0 AND :NAO_APREENDIDAS = 0 AND :SIGLA = 'DIF'"));
    lines << condemnation(QStringLiteral("CONDENACAO SEQUESTRO"), false,
                          QStringLiteral("TF.GRAXARIA IN (2, 3) AND TF.CONDENACAO = 1"),
                          QStringLiteral(":CONDENACAO = 0 AND :NAO_APREENDIDAS = 0 AND :SIGLA = 'DIF'"));
    lines << origins(QStringLiteral("PROCEDENCIA_CAMARA"));
    lines << origins(QStringLiteral("PROCEDENCIA_CAMARA_B"));
    lines << QStringLiteral("       )") << QStringLiteral(" WHERE TIPO_GRUPO = :TIPO_GRUPO") << QStringLiteral("   AND QTDE > 0")
          << QStringLiteral(" GROUP BY TIPO_GRUPO");
    return lines;
}

R101PerLotCounts::R101PerLotCounts(Connection *connection) : Q_Totais(connection)
{
    Q_Totais.setSql(statement());
}

void R101PerLotCounts::fill(R101ReportData &data)
{
    DataSet &lots = data.cds_Relatorio;
    Query &headerRows = data.Q_SiglasCabecalho;
    // Thousands of small counts: they read one state of the database, locked once.
    const Connection::ConsistentRead consistentRead(Q_Totais.connection());
    lots.first();
    while (!lots.eof()) {
        int p = 1;
        for (headerRows.first(); !headerRows.eof(); headerRows.next(), ++p) {
            Field *column = lots.findField(QStringLiteral("COLUNA%1").arg(p));
            if (!column)
                continue;
            Q_Totais.close();
            Q_Totais.paramByName(QStringLiteral("SIGLA")).setAsString(headerRows.value(QStringLiteral("SIGLA")).toString());
            Q_Totais.paramByName(QStringLiteral("TIPO_GRUPO"))
                .setAsString(headerRows.value(QStringLiteral("TIPO_GRUPO")).toString());
            Q_Totais.paramByName(QStringLiteral("ID_LOTE_ABATE"))
                .setAsFloat(lots.fieldByName(QStringLiteral("ID_LOTE_ABATE")).asFloat());
            Q_Totais.paramByName(QStringLiteral("CONDENACAO"))
                .setAsFloat(headerRows.value(QStringLiteral("CONDENACAO")).toDouble());
            Q_Totais.paramByName(QStringLiteral("NAO_APREENDIDAS"))
                .setAsFloat(headerRows.value(QStringLiteral("NAO_APREENDIDAS")).toDouble());
            Q_Totais.open();
            lots.edit();
            column->setAsFloat(Q_Totais.isEmpty() ? 0.0 : Q_Totais.value(QStringLiteral("QTDE")).toDouble());
            lots.post();
        }
        lots.next();
    }
    lots.first();
}
