#pragma once
// The eight tables that map data set column names to the field names and value types of the
// outside traceability service's JSON messages. They are built once when the library loads and
// released when it unloads; in between they are read-only. Each accessor gives nullptr while
// the tables are not built.

#include "jsonmap/JsonFieldList.h"

// Builds the eight tables. Does nothing when they are already built.
void initializeJsonMaps();
// Releases every entry of every table in list order, then the tables themselves, and clears
// the references. Does nothing when they are not built.
void finalizeJsonMaps();

const JsonFieldList *MapaEscalaAbate();
const JsonFieldList *MapaNotaFiscalProdutor();
const JsonFieldList *MapaClassificacaoCarcaca();
const JsonFieldList *MapaPesoCarcacaLote();
const JsonFieldList *MapaPesoCarcaca();
const JsonFieldList *MapaCarcacaLote();
const JsonFieldList *MapaFornecedorLote();
const JsonFieldList *MapaLadoCarcaca();
