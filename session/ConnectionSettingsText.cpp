#include "session/ConnectionSettingsText.h"

#include "platform/core/Errors.h"

#include <cstring>

namespace {

QString foldName(QStringView name)
{
    return name.toString().toCaseFolded();
}

}  // namespace

ConnectionSettingsText ConnectionSettingsText::parse(const char *text)
{
    if (!text)
        throw ModuleError(
            QStringLiteral("O texto das configurações de conexão não foi informado (foi passado um ponteiro nulo)."));

    // The host writes the text in the system's code page, which here is the locale's encoding
    // (UTF-8 on a normal system): a path or password with "ã" arrives as the host wrote it.
    const QString all = QString::fromLocal8Bit(text, qsizetype(std::strlen(text)));
    ConnectionSettingsText settings;
    const qsizetype size = all.size();
    qsizetype start = 0;
    while (start < size) {
        // A line ends at CR LF, LF or CR.
        qsizetype end = start;
        while (end < size && all.at(end) != QLatin1Char('\r') && all.at(end) != QLatin1Char('\n'))
            ++end;
        const QStringView line = QStringView(all).mid(start, end - start);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            // The first line of a name counts: later ones do not replace it.
            const QString name = foldName(line.left(eq));
            if (!settings.m_values.contains(name))
                settings.m_values.insert(name, line.mid(eq + 1).toString());
        }
        if (end < size && all.at(end) == QLatin1Char('\r') && end + 1 < size && all.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return settings;
}

QString ConnectionSettingsText::value(const QString &name) const
{
    return m_values.value(foldName(name));
}
