#include "jsonmap/UMapeamentoDadosParaJSON.h"
#include "platform/core/Errors.h"

#include <QtTest>

using T = TJSONTipoCampo;
using MapAccessor = const JsonFieldList *(*)();
Q_DECLARE_METATYPE(MapAccessor)
Q_DECLARE_METATYPE(TJSONTipoCampo)

namespace {

struct NamedMap {
    const char *name;
    MapAccessor accessor;
};

// Building order.
const NamedMap kMaps[] = {
    {"MapaEscalaAbate", &MapaEscalaAbate},
    {"MapaNotaFiscalProdutor", &MapaNotaFiscalProdutor},
    {"MapaClassificacaoCarcaca", &MapaClassificacaoCarcaca},
    {"MapaPesoCarcacaLote", &MapaPesoCarcacaLote},
    {"MapaPesoCarcaca", &MapaPesoCarcaca},
    {"MapaCarcacaLote", &MapaCarcacaLote},
    {"MapaFornecedorLote", &MapaFornecedorLote},
    {"MapaLadoCarcaca", &MapaLadoCarcaca},
};

// One letter per entry: S string, N numeric, I integer, B boolean, D date, T date-time, M money.
QString typeLetters(const JsonFieldList &list)
{
    static const char letters[] = "SNIBDTM";
    QString out;
    for (int i = 0; i < list.count(); ++i)
        out += QLatin1Char(letters[int(list.objects(i)->TipoDoCampoJSON())]);
    return out;
}

QString join(const JsonFieldList &list, QString (TDeDadosParaJSON::*field)() const)
{
    QStringList parts;
    for (int i = 0; i < list.count(); ++i)
        parts << (list.objects(i)->*field)();
    return parts.join(QLatin1Char('|'));
}

}  // namespace

class TestJsonMap : public QObject {
    Q_OBJECT
private slots:
    void init() { initializeJsonMaps(); }
    void cleanup() { finalizeJsonMaps(); }

    void enumOrdinals()
    {
        const T all[] = {T::tpString, T::tpNumeric, T::tpInteger, T::tpBoolean, T::tpDate, T::tpDateTime, T::tpMoney};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(int(all[i]), i);
    }

    void entryConstructorAndSetters()
    {
        TDeDadosParaJSON e(QStringLiteral("PESO"), QStringLiteral("in_peso"), T::tpNumeric);
        QCOMPARE(e.NomeColunaDataSet(), QStringLiteral("PESO"));
        QCOMPARE(e.NomeColunaAPI(), QStringLiteral("in_peso"));
        QCOMPARE(e.TipoDoCampoJSON(), T::tpNumeric);
        e.SetNomeColunaDataSet(QStringLiteral("X"));
        e.SetNomeColunaAPI(QStringLiteral("y"));
        e.SetTipoDoCampoJSON(T::tpMoney);
        QCOMPARE(e.NomeColunaDataSet(), QStringLiteral("X"));
        QCOMPARE(e.NomeColunaAPI(), QStringLiteral("y"));
        QCOMPARE(e.TipoDoCampoJSON(), T::tpMoney);
    }

    // Every list entry by entry: keys, JSON names and types in building order.
    void listContents_data()
    {
        QTest::addColumn<MapAccessor>("map");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("apiNames");
        QTest::addColumn<QString>("types");
        QTest::newRow("MapaEscalaAbate")
            << MapAccessor(&MapaEscalaAbate)
            << "NUMERO_ORDEM_PRODUCAO|DATA_ABATE|CNPJ_FRIGORIFICO|PROPRIEDADE_RURAL|NUMERO_CAR|INCRA| | | |NIRF| "
               "|PROPRIEDADE_ENDERECO|PROPRIEDADE_CIDADE|PROPRIEDADE_ESTADO|PROPRIEDADE_CEP|ID_LOTE_MORVALIN"
               "|SEQUENCIA|SEQUENCIA_INICIAL_LOTE|CURRAIS|SIGLA|QUANTIDADE|ESPECIE|GTAS|NOME_PRODUTOR"
               "|CNPJ_PROPRIEDADE|INSCRICAO_PRODUTOR|NUMERO_RG|RG_ORGAO_EMISSOR|DATA_NASCIMENTO_FORNECEDOR"
               "|ENDERECO|CIDADE|UF|CEP|E_MAIL| |NUMERO_MONITORAMENTO_TAC"
            << "nr_op|dt_abate|cnpj_emp_destino|faz_nome|faz_num_car|faz_num_incra|faz_num_lar_lau"
               "|faz_num_licenca_ambiental|faz_num_licenca_operacao|faz_num_nirf|faz_num_sisbov|faz_endereco"
               "|faz_cidade|faz_estado|faz_cep|nr_lote_abate|nr_escala_abate|nr_seq_abate|nr_currais|mercado"
               "|qtde|tipo_animal|gtas|prod_nome_razaosocial|prod_cpf_cnpj|prod_num_ie|prod_rg"
               "|prod_rg_orgaoemissor|prod_dt_nascimento|prod_endereco|prod_cidade|prod_estado|prod_cep"
               "|prod_email|dt_alteracao_escala|id_monitoramento"
            << "SDSSSSSSSSSSSSSSSSSSISSSSSSSDSSSSSDS";
        QTest::newRow("MapaNotaFiscalProdutor")
            << MapAccessor(&MapaNotaFiscalProdutor) << "CHAVE_ACESSO|NUMERO_NOTA_FISCAL_PRODUTOR|SERIE"
            << "chave|numero|serie"
            << "SSS";
        QTest::newRow("MapaClassificacaoCarcaca")
            << MapAccessor(&MapaClassificacaoCarcaca)
            << "id_acabamento|id_conformacao|id_contusao|data_abate|id_destino_abate|id_destino_mercado"
               "|st_genero_animal|st_forn_cpf_cnpj|id_escala_abate|id_empresa_abate|st_forn_ie"
               "|id_status_integracao|nr_banda|id_maturidade|nr_lote_abate|id_raca|nr_sequencial"
               "|nr_sequencial_final|st_sisbov|st_chip|peso|in_dif|cod_barra_ind"
            << "in_id_acabamento|in_id_conformacao|in_flag_contusao|in_dt_abate|in_id_destino_abate"
               "|in_id_destino_mercado|in_st_genero_animal|in_st_forn_cpf_cnpj|in_nr_escala_abate"
               "|in_id_empresa_abate|in_st_forn_ie|in_id_status_integracao|in_nr_banda|in_id_maturidade"
               "|in_nr_lote_abate|in_id_raca|in_nr_sequencial|in_nr_sequencial_final|in_st_sisbov"
               "|in_st_chip|in_peso|in_dif|in_cod_barra_ind"
            << "IIIDINSSISSIIISIIISSNSS";
        QTest::newRow("MapaPesoCarcacaLote")
            << MapAccessor(&MapaPesoCarcacaLote) << "DATA_ABATE|SEQUENCIA|CARCACA|PESO|ID_LOTE_MORVALIN"
            << "in_dt_abate|in_nr_sequencial|in_nr_banda|in_peso|in_nr_lote_abate"
            << "DIINS";
        QTest::newRow("MapaPesoCarcaca") << MapAccessor(&MapaPesoCarcaca) << "DATA_ABATE|SEQUENCIA|CARCACA|PESO"
                                         << "in_dt_abate|in_nr_sequencial|in_nr_banda|in_peso"
                                         << "DIIN";
        QTest::newRow("MapaCarcacaLote") << MapAccessor(&MapaCarcacaLote) << "DATA_ABATE|SEQUENCIA|CARCACA|ID_LOTE_MORVALIN"
                                         << "in_dt_abate|in_nr_sequencial|in_nr_banda|in_nr_lote_abate"
                                         << "DIIS";
        QTest::newRow("MapaFornecedorLote") << MapAccessor(&MapaFornecedorLote)
                                            << "data_abate|st_forn_cpf_cnpj|st_forn_ie|forn_nfs|nr_lote_abate|nr_sequencial"
                                               "|nr_sequencial_final|id_escala_abate"
                                            << "v_dt_abate|v_forn_cpf_cnpj|v_forn_ie|v_forn_nfes|v_nr_lote_abate|v_nr_sequencial"
                                               "|v_nr_sequencial_final|v_nr_escala_abate"
                                            << "DSSSSIII";
        QTest::newRow("MapaLadoCarcaca") << MapAccessor(&MapaLadoCarcaca) << "dt_abate|nr_sequencial|nr_lote_abate|nr_lado"
                                         << "in_dt_abate|in_nr_sequencial|in_nr_lote_abate|in_nr_lado"
                                         << "DISI";
    }
    void listContents()
    {
        QFETCH(MapAccessor, map);
        QFETCH(QString, keys);
        QFETCH(QString, apiNames);
        QFETCH(QString, types);
        const JsonFieldList *list = map();
        QVERIFY(list);
        QCOMPARE(list->count(), int(keys.count(QLatin1Char('|'))) + 1);
        QCOMPARE(join(*list, &TDeDadosParaJSON::NomeColunaDataSet), keys);
        QCOMPARE(join(*list, &TDeDadosParaJSON::NomeColunaAPI), apiNames);
        QCOMPARE(typeLetters(*list), types);
        // Each item's key is its entry's data set column, and no entry is shared.
        QSet<const TDeDadosParaJSON *> seen;
        for (int i = 0; i < list->count(); ++i) {
            QCOMPARE(list->strings(i), list->objects(i)->NomeColunaDataSet());
            QVERIFY(!seen.contains(list->objects(i)));
            seen.insert(list->objects(i));
        }
    }

    void lookups_data()
    {
        QTest::addColumn<MapAccessor>("map");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("apiName");
        QTest::newRow("lower-case key as written")
            << MapAccessor(&MapaClassificacaoCarcaca) << "data_abate" << 3 << "in_dt_abate";
        QTest::newRow("lower-case key looked up in upper case")
            << MapAccessor(&MapaClassificacaoCarcaca) << "DATA_ABATE" << 3 << "in_dt_abate";
        QTest::newRow("upper-case key in mixed case") << MapAccessor(&MapaEscalaAbate) << "Data_Abate" << 1 << "dt_abate";
        QTest::newRow("blank key finds the first blank") << MapAccessor(&MapaEscalaAbate) << " " << 6 << "faz_num_lar_lau";
        QTest::newRow("last entry") << MapAccessor(&MapaEscalaAbate) << "numero_monitoramento_tac" << 35 << "id_monitoramento";
        QTest::newRow("same column in another list") << MapAccessor(&MapaFornecedorLote) << "DATA_ABATE" << 0 << "v_dt_abate";
        QTest::newRow("peso") << MapAccessor(&MapaPesoCarcacaLote) << "peso" << 3 << "in_peso";
        QTest::newRow("nr_lado") << MapAccessor(&MapaLadoCarcaca) << "NR_LADO" << 3 << "in_nr_lado";
        QTest::newRow("absent") << MapAccessor(&MapaLadoCarcaca) << "PESO" << -1 << "";
        QTest::newRow("empty name") << MapAccessor(&MapaEscalaAbate) << "" << -1 << "";
        QTest::newRow("two blanks") << MapAccessor(&MapaEscalaAbate) << "  " << -1 << "";
        QTest::newRow("no trimming") << MapAccessor(&MapaEscalaAbate) << "DATA_ABATE " << -1 << "";
        QTest::newRow("blank only in the first list") << MapAccessor(&MapaClassificacaoCarcaca) << " " << -1 << "";
    }
    void lookups()
    {
        QFETCH(MapAccessor, map);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, apiName);
        const JsonFieldList *list = map();
        QCOMPARE(list->indexOf(name), index);
        const TDeDadosParaJSON *entry = list->find(name);
        if (index < 0) {
            QVERIFY(!entry);
        } else {
            QVERIFY(entry);
            QCOMPARE(entry, list->objects(index));
            QCOMPARE(entry->NomeColunaAPI(), apiName);
        }
    }

    void blankKeys()
    {
        const JsonFieldList *list = MapaEscalaAbate();
        QList<int> blanks;
        for (int i = 0; i < list->count(); ++i)
            if (list->strings(i) == QLatin1String(" "))
                blanks << i;
        QCOMPARE(blanks, (QList<int>{6, 7, 8, 10, 34}));
        QCOMPARE(list->objects(34)->TipoDoCampoJSON(), T::tpDate);
        QCOMPARE(list->objects(34)->NomeColunaAPI(), QStringLiteral("dt_alteracao_escala"));
    }

    // The list itself: duplicates kept, first match wins, bad indexes refused.
    void listDuplicatesAndBounds()
    {
        TDeDadosParaJSON a(QStringLiteral("Col"), QStringLiteral("a"), T::tpString);
        TDeDadosParaJSON b(QStringLiteral("COL"), QStringLiteral("b"), T::tpString);
        JsonFieldList list;
        QCOMPARE(list.indexOf(QStringLiteral("col")), -1);
        QCOMPARE(list.addObject(a.NomeColunaDataSet(), &a), 0);
        QCOMPARE(list.addObject(b.NomeColunaDataSet(), &b), 1);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.indexOf(QStringLiteral("col")), 0);
        QCOMPARE(list.find(QStringLiteral("cOL")), &a);
        QCOMPARE(list.strings(1), QStringLiteral("COL"));
        // Letter case of accented letters is ignored too.
        TDeDadosParaJSON c(QStringLiteral("AÇÃO"), QStringLiteral("c"), T::tpString);
        list.addObject(c.NomeColunaDataSet(), &c);
        QCOMPARE(list.indexOf(QStringLiteral("ação")), 2);
        for (int bad : {-1, 3}) {
            QVERIFY_THROWS_EXCEPTION(ModuleError, list.strings(bad));
            QVERIFY_THROWS_EXCEPTION(ModuleError, list.objects(bad));
        }
    }

    void buildAndReleaseTwice()
    {
        const JsonFieldList *first = MapaEscalaAbate();
        QVERIFY(first);
        initializeJsonMaps();  // already built: the same tables stay
        QCOMPARE(MapaEscalaAbate(), first);
        QCOMPARE(first->count(), 36);
        for (int round = 0; round < 2; ++round) {
            finalizeJsonMaps();
            for (const NamedMap &m : kMaps)
                QVERIFY2(!m.accessor(), m.name);
            finalizeJsonMaps();  // nothing left to release
            initializeJsonMaps();
            for (const NamedMap &m : kMaps)
                QVERIFY2(m.accessor() && m.accessor()->count() > 0, m.name);
        }
        // cleanup() releases the last build; the sanitizer build reports anything left over.
    }
};

QTEST_GUILESS_MAIN(TestJsonMap)
#include "tst_jsonmap.moc"
