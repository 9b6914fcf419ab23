#pragma once
// The per-lot count of report R101: one statement per lot and header row, which defines every
// figure of the report's counts. A report run fills the counts with one statement for the whole
// day (R101ReportData::preencheQuantidades); over a network this one would cost lots x header
// rows round trips, so no run uses it. Tests and the benchmark fill the same lot rows with it
// and compare, and the grammar check parses its statement.

#include "platform/data/Query.h"

#include <QStringList>

class Connection;
class R101ReportData;

class R101PerLotCounts {
public:
    explicit R101PerLotCounts(Connection *connection);

    // One lot's count for one header row (:ID_LOTE_ABATE, :SIGLA, :TIPO_GRUPO, :CONDENACAO,
    // :NAO_APREENDIDAS), in Oracle's dialect: one row with QTDE and TIPO_GRUPO, or none for 0.
    static QStringList statement();

    // For every lot row of data.cds_Relatorio and every header row p of data.Q_SiglasCabecalho
    // (open) that has its COLUNAp field: COLUNAp := that lot's count (0 when it has none), one
    // run of the statement each, all in one consistent read. Leaves cds_Relatorio on its first
    // row.
    void fill(R101ReportData &data);

    // The count, prepared once and bound again for every lot and header row.
    Query Q_Totais;
};
