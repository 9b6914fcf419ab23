#include "session/DailyLog.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QLatin1StringView kLineEnd("\r\n");

// The name becomes part of a file path: only a path separator of this system, or a name that
// is a folder reference by itself, could take the file out of the log folder. Everything else,
// "Lote..A" included, is an ordinary file name.
void checkName(const QString &nome)
{
    const bool separator = nome.contains(QLatin1Char('/')) || nome.contains(QDir::separator());
    if (separator || nome == QLatin1String(".") || nome == QLatin1String(".."))
        throw ModuleError(QStringLiteral("O nome de log \"%1\" foi recusado: ele não pode conter um separador de pastas "
                                         "(\"%2\") nem ser \".\" ou \"..\".")
                              .arg(nome, QDir::separator()));
}

}  // namespace

DailyLog::DailyLog(const QString &baseFolder, Clock clock, const FormatSettings *settings)
    : m_baseFolder(baseFolder),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_settings(settings)
{}

QString DailyLog::folder() const
{
    return QDir(m_baseFolder).filePath(QStringLiteral("LogPDV")) + QLatin1Char('/');
}

QString DailyLog::filePath(const QString &nome, const QDate &day) const
{
    const QString prefix = nome.isEmpty() ? QStringLiteral("Notificacoes_") : nome;
    return folder() + prefix + QString::asprintf("%02d%02d%02d", day.year() % 100, day.month(), day.day())
        + QLatin1String(".txt");
}

void DailyLog::save(const QString &msg, const QString &nome) const
{
    checkName(nome);
    // One reading of the clock, so that an entry written at midnight goes to the file of the
    // day its time stamp shows.
    const QDateTime now = m_clock();

    if (!QDir().mkpath(folder()))
        return;

    QString entry;
    if (msg.contains(QLatin1String("INICIO"))) {
        entry = msg + kLineEnd;
    } else if (msg.contains(QLatin1String("FIM"))) {
        entry = msg + kLineEnd + kLineEnd;
    } else {
        const FormatSettings &settings = m_settings ? *m_settings : FormatSettings::global();
        entry = settings.formatWithMask(QStringLiteral("dd/mm/yyyy hh:nn:ss"), now) + QLatin1String(" - ") + msg + kLineEnd;
    }
    // The system's code page on this platform is the locale's encoding.
    const QByteArray bytes = entry.toLocal8Bit();

    const QString path = filePath(nome, now.date());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw ModuleError(QStringLiteral("Não foi possível abrir o arquivo de log \"%1\": %2.").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw ModuleError(QStringLiteral("Não foi possível gravar o arquivo de log \"%1\": %2.").arg(path, file.errorString()));
    file.close();
}

QString DailyLog::hostExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the host has an application object the process's own link names the executable.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}
