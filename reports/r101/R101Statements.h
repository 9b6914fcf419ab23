#pragma once
// The statements of report R101, written once in Oracle's dialect, held as lists of lines.

#include <QStringList>

namespace R101Statements {

// Production lines the session may see: active, process type 'M', the current company's first.
QStringList linhaProducao();
// One row per slaughter lot of a line and date (:ID_LINHA_PRODUCAO, :DATA_ABATE).
QStringList relatorio();
// The company's emission-date switch (:codigo_empresa).
QStringList emissaoRelatorio();
// The day's column headers: control points, condemnations, origins, TOTAL (:DATA_ABATE,
// :ID_LINHA_PRODUCAO).
QStringList siglasCabecalho();
// One lot's count for one header row (:ID_LOTE_ABATE, :SIGLA, :TIPO_GRUPO, :CONDENACAO,
// :NAO_APREENDIDAS).
QStringList totais();
// The legend of habilitations of the day's carcasses (:DATA_ABATE, :ID_LINHA_PRODUCAO).
QStringList legendaHabilitacao();

} // namespace R101Statements
