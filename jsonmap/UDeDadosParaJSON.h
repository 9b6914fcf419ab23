#pragma once
// One entry of the column-to-JSON tables: a data set column, the field that carries the same
// datum in the traceability service's JSON messages, and that field's JSON value type.

#include <QString>

// JSON value type of a field. The ordinals are part of the contract (0 to 6, in this order).
enum class TJSONTipoCampo : int {
    tpString = 0,
    tpNumeric = 1,
    tpInteger = 2,
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,
    tpMoney = 6,
};

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);

    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }

    void SetNomeColunaDataSet(const QString &Value);
    void SetNomeColunaAPI(const QString &Value);
    void SetTipoDoCampoJSON(TJSONTipoCampo Value);

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};
