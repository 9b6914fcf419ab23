#pragma once
// The preflight's report: one check at a time, each handed on as soon as it is done, in
// Portuguese:
//
//   OK     Log-in: usuário R101 em plant.db.
//   FALHA  ZELAN_PEC.LOTE_ABATE: a tabela não existe ou a sessão não tem SELECT nela.
//          "ORA-00942: table or view does not exist"
//          O que fazer: conceda SELECT ON ZELAN_PEC.LOTE_ABATE TO ZELAN_USER.
//   NÃO VERIFICADO  ZELAN_PEC.REGISTRO_ABATE: depende de Papel ZELAN_USER
//
// The server's own message stands on its own line, quoted, after the sentence; a check that
// depends on one that failed is not run and says so, so the commonest failure (the role) is
// reported once, not as a failure of everything after it. The last line is the summary:
// "Resumo: 31 OK, 1 AVISO, 0 FALHA, 2 NÃO VERIFICADO". The preflight passes when no check failed.

#include <QString>
#include <QStringList>
#include <functional>

class Preflight {
public:
    enum class Status { Ok, Aviso, Falha, NaoVerificado };
    struct Check {
        Status status = Status::Ok;
        QString name;  // what was checked: "Log-in", "ZELAN_PEC.LOTE_ABATE", ...
        QString found;  // what was found, a sentence
        QString serverMessage;  // the server's or driver's own words, when it refused
        QString action;  // for a failure or a warning: what to do
        // The check's lines: the status and the finding, then the server's message, then what to do.
        QStringList lines() const;
    };

    explicit Preflight(std::function<void(const Check &)> sink);

    void ok(const QString &name, const QString &found);
    void warn(const QString &name, const QString &found, const QString &action);
    void fail(const QString &name, const QString &found, const QString &serverMessage, const QString &action);
    // A failure from an exception: `sentence` (or "o servidor recusou o comando"), the server's
    // words on their own line, what to do.
    void failFrom(const QString &name, const std::exception &e, const QString &action, const QString &sentence = QString());
    // A check the server does not let the session make, with the reason.
    void notVerified(const QString &name, const QString &reason);
    // A check not made because `dependency` failed (or was not made itself).
    void dependsOn(const QString &name, const QString &dependency);

    // False when the check of that name failed or was not made.
    bool passed(const QString &name) const { return m_passed.contains(name); }
    bool anyFailed() const { return m_counts[int(Status::Falha)] > 0; }
    int count(Status status) const { return m_counts[int(status)]; }
    // "Resumo: 31 OK, 1 AVISO, 0 FALHA, 2 NÃO VERIFICADO".
    QString summary() const;

    // The text of an exception, on one line, without the "Comando: ..." line the data layer adds.
    static QString reason(const std::exception &e);
    // The server's words in a data layer's message ("ORA-00942: ..."), split from the module's
    // sentence before them; the whole message when it has no such part.
    static QString serverPart(const QString &message);

private:
    void add(const Check &check);

    std::function<void(const Check &)> m_sink;
    QStringList m_passed;
    int m_counts[4] = {0, 0, 0, 0};
};
