#pragma once
// The preflight's checks of the plant database contract (PlantContract), after the role: every
// object and column the module reads, with SELECT on it and the column's data type from the
// dictionary (ALL_TAB_COLUMNS; the embedded engine: its declared types), then the indexes the
// statements need (ALL_IND_COLUMNS), an AVISO naming table and columns when one is missing.
// Without the role they are not run: no object is blamed for it.

#include "session/PlantContract.h"

class Connection;
class Preflight;

class ContractPreflight {
public:
    explicit ContractPreflight(Preflight &report);
    void run(Connection &connection);

private:
    void objects(Connection &connection);
    // SELECT of the object and its columns runs; otherwise the failure is reported, naming the
    // object or its missing columns.
    bool readable(Connection &connection, const PlantContract::Object &object);
    void indexes(Connection &connection);

    Preflight &m_report;
};
