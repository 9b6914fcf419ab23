#pragma once
// An independent, straightforward computation of report R101's header rows and per-lot counts
// from the raw tables of a plant database file: plain loops over carcasses, anomaly records and
// typifications following the counting rules, with no SQL beyond reading whole tables. Tests
// compare the module's statements with it.

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

struct ReferenceHeader {
    QString cabecalho;
    QString sigla;
    QString tipoGrupo;
    int condenacao = 0;
    int naoApreendidas = 0;
};

struct ReferenceLot {
    qint64 id = 0;
    QString lote;
    QList<double> counts;  // one per header row
};

class R101Reference {
public:
    explicit R101Reference(const QString &databasePath);

    QList<ReferenceHeader> headers(qint64 line, const QDate &day) const;
    // Lots of the line and day ordered by LOTE text, with their counts for `headers`.
    QList<ReferenceLot> lots(qint64 line, const QDate &day, const QList<ReferenceHeader> &headers) const;
    double count(qint64 lot, const ReferenceHeader &header) const;

private:
    struct Destination {
        QString sigla;
        QString descricao;
        bool hasPriority = false;
        int prioridade = 0;
    };
    struct ControlPoint {
        QString descricao;
        int ordem = 0;
    };
    struct Lot {
        qint64 id;
        int sequencia;
        QDate data;
        qint64 destino;
        qint64 ordem;
    };
    struct Carcass {
        qint64 id;
        qint64 lote;
        QDate data;
        qint64 empresa;
        qint64 camara, camaraB, curral, tip, tipB;
    };
    struct Anomaly {
        QString ponto;
        QString banda;
        qint64 anterior, atual;
        QString motivo;
    };
    struct Typification {
        int graxaria;
        int condenacao;
        QString motivo;
    };

    static constexpr qint64 Null = -1;

    QMap<qint64, Destination> m_destinations;
    QMap<QString, ControlPoint> m_controlPoints;
    QMap<qint64, Lot> m_lots;
    QMap<qint64, qint64> m_orderLine;
    QMap<qint64, QList<Carcass>> m_carcassesByLot;
    QMap<qint64, QList<Anomaly>> m_anomalies;
    QMap<qint64, Typification> m_typifications;
    QList<qint64> m_companiesWithParameters;

    bool qualifyingDif(const Carcass &carcass, const Lot &lot, const QString &motivo) const;
};
