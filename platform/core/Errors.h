#pragma once
// The module's failure types. Every failure the module raises derives from ModuleError, so the
// host (which catches std::exception) and the module's exception display see one kind of error
// with a readable message. SilentAbort is raised to end an action without showing anything.

#include <QString>
#include <stdexcept>

class ModuleError : public std::runtime_error {
public:
    explicit ModuleError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A failure reported by the database or by the data access layer (a refused statement, a
// missing field, a connection that could not be opened).
class DatabaseError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

// Ends the current action quietly: the exception display shows nothing for it.
class SilentAbort : public ModuleError {
public:
    SilentAbort() : ModuleError(QStringLiteral("Operation aborted")) {}
};

// The message of any exception, for a log line, a report's note or a message box: a ModuleError's
// own text; for anything else (the standard library's exceptions), what() in the locale's encoding.
inline QString messageOf(const std::exception &error)
{
    if (const auto *moduleError = dynamic_cast<const ModuleError *>(&error))
        return moduleError->message();
    return QString::fromLocal8Bit(error.what());
}
