#pragma once
// A statement that failed because the database server ended the session (an idle limit, a
// restart, a firewall, a killed session, the package state discarded): the connection is marked
// lost, and its next use reconnects and runs the session set-up again (Connection). The message
// is the data layer's sentence with the server's own text.

#include "platform/core/Errors.h"

class SessionLostError : public DatabaseError {
public:
    SessionLostError(const QString &message, QString cause) : DatabaseError(message), m_cause(std::move(cause)) {}
    // The server's (or driver's) own words for what ended the session, on one line.
    QString cause() const { return m_cause; }

private:
    QString m_cause;
};
