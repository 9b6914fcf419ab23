#pragma once
// Writer of the daily text log files: one file per name and calendar day in the folder
// "LogPDV" under a base folder (the host executable's folder in production). The clock and the
// format settings can be replaced, so tests can choose the day and the separators.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class FormatSettings;

class DailyLog {
public:
    using Clock = std::function<QDateTime()>;

    // An empty clock means the local system clock; a null settings pointer means
    // FormatSettings::global() at the time of each call.
    explicit DailyLog(const QString &baseFolder, Clock clock = {}, const FormatSettings *settings = nullptr);

    // Appends one entry for msg to the day's file of nome ("Notificacoes_" when nome is empty):
    // msg alone when it contains "INICIO"; msg and an empty line when it contains "FIM";
    // otherwise "dd/mm/yyyy hh:nn:ss - " and msg. A log folder that cannot be created is skipped
    // silently. The file is in the locale's encoding. Raises a ModuleError when nome holds a path
    // separator or is "." or "..", or when the file cannot be opened or written.
    void save(const QString &msg, const QString &nome) const;

    // "<base>/LogPDV/", with the trailing delimiter.
    QString folder() const;
    // Full path of nome's file for day.
    QString filePath(const QString &nome, const QDate &day) const;

    // The folder of the running executable (the host's, once the library is loaded in it).
    static QString hostExecutableFolder();

private:
    QString m_baseFolder;
    Clock m_clock;
    const FormatSettings *m_settings;
};
