#pragma once
// The module's shared data module: the main connection every query runs on, the session set-up
// that runs on each of its openings (role, national-language settings, company), the company
// change and the daily log writer. One instance, Global_Library, from load to LibExit.

#include "platform/data/Connection.h"

#include <QObject>
#include <QString>
#include <optional>

class TGlobal_Library : public QObject {
    Q_OBJECT
public:
    explicit TGlobal_Library(QObject *owner = nullptr);
    ~TGlobal_Library() override;

    Connection *DBXConnection;
    Connection *SQLconectionThreads;  // second connection; nothing in the module opens it

    void FormCreate();
    // The session set-up, run after every opening of DBXConnection.
    void DBXConnectionAfterConnect(Connection &sender);
    void SQLconectionThreadsBeforeConnect(Connection &sender);
    // Makes the company current in the session on DBXConnection (opening it when closed).
    void SetEmpresa(double codigo_empresa);
    // Appends an entry to the day's log file "LogPDV/<Nome or Notificacoes_>yymmdd.txt" beside
    // the host executable.
    void SaveLog(const QString &msg, const QString &Nome);

    // Where "LogPDV" is created; the host executable's folder unless set (tests).
    void setLogBaseFolder(const QString &folder) { m_logBaseFolder = folder; }

    // The map rules DBXConnection applies to the types the driver reports.
    static QList<MapRule> mapRules();
    // The company the session starts with: "DEFAULT COMPANY" read as a decimal number with the
    // locale's separator; 0 when absent, empty or not a number.
    static double defaultCompany(const Connection &connection);
    // Refuses to open the main connection before DBSyncXE gave it its settings.
    static void requireSettings(const Connection &connection);
    // The role password from the deployment settings, checked so it cannot change the statement
    // it is written into (a quoted identifier: 1 to 30 bytes, no quotation mark, no NUL). Throws
    // ModuleError (never quoting the value) when missing or malformed. DBXConnection runs it
    // before connecting, so such a setting fails the opening with nothing sent.
    static QString checkedRolePassword();
    // The session set-up's statements: "SET ROLE ZELAN_USER IDENTIFIED BY "<password>"" for a
    // checked password, the national-language settings, the company (:empresa).
    static QString setRoleStatement(const QString &password);
    static QString nlsStatement();
    static QString setEmpresaStatement();

private:
    QString m_logBaseFolder;
    // The session's current company, set again when the connection is opened after a lost session.
    std::optional<double> m_company;
};

// The module-wide instance; null before start-up and after LibExit.
extern TGlobal_Library *Global_Library;
