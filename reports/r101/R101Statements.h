#pragma once
// The statements of report R101, written once in Oracle's dialect, held as lists of lines.
//
// Dates. A DATE column is compared with a bound date only as a half-open range, the column bare:
//     L.DATA >= CAST(:DATA_ABATE AS DATE) AND L.DATA < CAST(:DATA_ABATE AS DATE) + 1
// and a period from a first to a last day the same way, from the first to the day after the last:
//     L.DATA >= CAST(:DATA_INICIAL AS DATE) AND L.DATA < CAST(:DATA_FINAL AS DATE) + 1
// CAST makes the bound value a DATE whatever the driver binds (QOCI binds a timestamp with the
// client's time zone, which would make Oracle convert the column to the session's zone: rows
// lost, the column's index unused); the bare column keeps its index; and a row stamped with a
// time of day counts on its day, one at 00:00 of the next day does not. A date bound only to be
// returned is cast too (CAST(:DATA_ABATE AS DATE) P_DATA_ABATE). dateRange() writes the range.

#include <QString>
#include <QStringList>

namespace R101Statements {

// "<column> >= CAST(:<first> AS DATE) AND <column> < CAST(:<last> AS DATE) + 1".
QString dateRange(const QString &column, const QString &firstParam, const QString &lastParam);
// The range of one day: dateRange(column, param, param).
QString dayRange(const QString &column, const QString &param = QStringLiteral("DATA_ABATE"));

// Production lines the session may see: active, process type 'M', the current company's first.
QStringList linhaProducao();
// One row per slaughter lot of a line and date (:ID_LINHA_PRODUCAO, :DATA_ABATE).
QStringList relatorio();
// The line's title, establishment and the session's user, as the lots give them, for a day
// without lots (:ID_LINHA_PRODUCAO): LINHA_PRODUCAO, SIF, USUARIO.
QStringList linhaSemLotes();
// The company's emission-date switch (:codigo_empresa).
QStringList emissaoRelatorio();
// The day's column headers: control points, condemnations, origins, TOTAL (:DATA_ABATE,
// :ID_LINHA_PRODUCAO).
QStringList siglasCabecalho();
// Every count of the day at once (:ID_LINHA_PRODUCAO, :DATA_ABATE): one row per lot and kind of
// count that is not zero, keyed as the header rows are (ID_LOTE_ABATE, TIPO_GRUPO, SIGLA,
// CONDENACAO, NAO_APREENDIDAS), with QTDE. A header row's figure for a lot is the row with its
// key, 0 without one.
QStringList quantidadesDia();
// The legend of habilitations of the day's carcasses (:DATA_ABATE, :ID_LINHA_PRODUCAO).
QStringList legendaHabilitacao();

// A condition on the carcass R of the lot L and the typification TF: R has a 'DIF' record with
// TF's reason and was first downgraded there (no loss of L's destination at a control point of
// smaller order). Lines to append to a WHERE clause, each beginning "AND"; the condemnation
// counts of the day and of a period share it.
QStringList qualifyingDif();

// Over a period (:ID_LINHA_PRODUCAO, :PRIMEIRO_DIA and :ULTIMO_DIA, both days included): the
// lots of the line that the day's report lists, its joins, one row per lot with `columns` (the
// select list's lines, written as from L, the lot).
QStringList lotesPeriodo(const QStringList &columns);
// One row per day of the period (DIA, TRUNC of the lot's date: a lot stamped with a time of day
// counts on its day) with the lots the day's report lists (LOTES).
QStringList lotesPorDia();

}  // namespace R101Statements
