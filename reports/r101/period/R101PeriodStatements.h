#pragma once
// The statements behind report R101 over a period: a line's figures for every day from a first
// to a last date, each one set-based over the whole period, written in Oracle's dialect as the
// day's statements are. A day's figures are those of that day's R101 TOTAL row, so the lots are
// the ones the day's report lists (its joins), and the counts follow the day's definitions.
//
// Parameters: :ID_LINHA_PRODUCAO, and :PRIMEIRO_DIA and :ULTIMO_DIA, the period's first and last
// day (both included), compared as the day statements compare a day (R101Statements::dateRange):
// from the first day's start to the end of the last, so lots stamped with a time of day count.

#include <QStringList>

namespace R101PeriodStatements {

// The line's caption as the day's report prints it ("id - description") and the establishment
// text of its SIF line (:ID_LINHA_PRODUCAO). No row: no such line.
QStringList linha();
// Every figure of the period per lot date (DIA), keyed by GRUPO, SIGLA, CONDENACAO and
// NAO_APREENDIDAS, with QTDE: group 'T' holds the day's lots (SIGLA 'LOTES'), received head
// ('RECEBIDOS', null when no lot has one) and carcasses ('CARCACAS', the day's TOTAL column);
// group 'M' holds the counts of the downgrade group, keyed as the header rows are: downgrades at
// each control point, the corral, and the three kinds of condemnation under 'DIF'. Rows of one
// day add up.
QStringList quantidadesDia();

}  // namespace R101PeriodStatements
