#include "jsonmap/UDeDadosParaJSON.h"

TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet),
      FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon)
{}

void TDeDadosParaJSON::SetNomeColunaDataSet(const QString &Value)
{
    FNomeColunaDataSet = Value;
}

void TDeDadosParaJSON::SetNomeColunaAPI(const QString &Value)
{
    FNomeColunaAPI = Value;
}

void TDeDadosParaJSON::SetTipoDoCampoJSON(TJSONTipoCampo Value)
{
    FTipoDoCampoJSON = Value;
}
