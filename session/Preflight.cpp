#include "session/Preflight.h"

#include "platform/core/Errors.h"

#include <QRegularExpression>

namespace {

QString tag(Preflight::Status status)
{
    switch (status) {
    case Preflight::Status::Ok:
        return QStringLiteral("OK");
    case Preflight::Status::Aviso:
        return QStringLiteral("AVISO");
    case Preflight::Status::Falha:
        return QStringLiteral("FALHA");
    case Preflight::Status::NaoVerificado:
        return QStringLiteral("NÃO VERIFICADO");
    }
    return QString();
}

// Sentences end with a full stop.
QString sentence(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char('?')))
        return t;
    return t + QLatin1Char('.');
}

}  // namespace

QStringList Preflight::Check::lines() const
{
    const QString head = tag(status);
    const QString indent(7, QLatin1Char(' '));
    QStringList out{(head.size() < 7 ? head.leftJustified(7) : head + QLatin1Char(' ')) + name + QStringLiteral(": ")
                    + (status == Status::NaoVerificado ? found.trimmed() : sentence(found))};
    if (!serverMessage.isEmpty())
        out << indent + QLatin1Char('"') + serverMessage.simplified() + QLatin1Char('"');
    if (!action.isEmpty())
        out << indent + QStringLiteral("O que fazer: ") + sentence(action);
    return out;
}

Preflight::Preflight(std::function<void(const Check &)> sink) : m_sink(std::move(sink)) {}

void Preflight::add(const Check &check)
{
    ++m_counts[int(check.status)];
    if (check.status == Status::Ok || check.status == Status::Aviso)
        m_passed << check.name;
    if (m_sink)
        m_sink(check);
}

void Preflight::ok(const QString &name, const QString &found)
{
    add({Status::Ok, name, found, QString(), QString()});
}

void Preflight::warn(const QString &name, const QString &found, const QString &action)
{
    add({Status::Aviso, name, found, QString(), action});
}

void Preflight::fail(const QString &name, const QString &found, const QString &serverMessage, const QString &action)
{
    add({Status::Falha, name, found, serverMessage, action});
}

void Preflight::failFrom(const QString &name, const std::exception &e, const QString &action, const QString &sentence)
{
    fail(name, sentence.isEmpty() ? QStringLiteral("o servidor recusou o comando") : sentence, serverPart(reason(e)), action);
}

void Preflight::notVerified(const QString &name, const QString &reason)
{
    add({Status::NaoVerificado, name, reason, QString(), QString()});
}

void Preflight::dependsOn(const QString &name, const QString &dependency)
{
    add({Status::NaoVerificado, name, QStringLiteral("depende de %1").arg(dependency), QString(), QString()});
}

QString Preflight::summary() const
{
    return QStringLiteral("Resumo: %1 OK, %2 AVISO, %3 FALHA, %4 NÃO VERIFICADO")
        .arg(count(Status::Ok))
        .arg(count(Status::Aviso))
        .arg(count(Status::Falha))
        .arg(count(Status::NaoVerificado));
}

QString Preflight::reason(const std::exception &e)
{
    QString text = messageOf(e);
    // The data layer names the statement on a line of its own; the check names what it ran.
    const qsizetype command = text.indexOf(QStringLiteral("\nComando:"));
    if (command >= 0)
        text.truncate(command);
    return text.simplified();
}

QString Preflight::serverPart(const QString &message)
{
    // Oracle's (ORA-nnnnn), the ODBC driver's ([...]) or the embedded engine's words follow the
    // data layer's sentence after its colon.
    static const QRegularExpression server(QStringLiteral("(ORA-\\d{5}.*|\\[[^\\]]+\\].*)$"));
    const QRegularExpressionMatch m = server.match(message);
    if (m.hasMatch())
        return m.captured(1).trimmed();
    const qsizetype colon = message.indexOf(QStringLiteral(": "));
    return colon >= 0 ? message.mid(colon + 2).trimmed() : message;
}
