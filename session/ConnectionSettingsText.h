#pragma once
// The settings text the host hands to DBSyncXE: NAME=VALUE lines in the system's 8-bit code
// page. Names are compared without regard to letter case and the first line of a name counts;
// nothing is trimmed. The password is kept only to be handed to the connection: it never appears
// in an error message or in debug output.

#include <QHash>
#include <QString>

class ConnectionSettingsText {
public:
    static constexpr QLatin1StringView ServerNameKey{"SERVER NAME"};
    static constexpr QLatin1StringView UserNameKey{"USER NAME"};
    static constexpr QLatin1StringView PasswordKey{"PASSWORD"};
    static constexpr QLatin1StringView DefaultCompanyKey{"DEFAULT COMPANY"};

    // Reads a NUL-terminated text in the locale's 8-bit encoding; bytes that are not valid in it
    // become replacement characters, so every byte sequence is accepted. A null pointer raises
    // a ModuleError.
    static ConnectionSettingsText parse(const char *text);

    // The value of the first line whose name equals name ignoring letter case; empty when no
    // line has that name.
    QString value(const QString &name) const;

    QString serverName() const { return value(ServerNameKey); }
    QString userName() const { return value(UserNameKey); }
    QString password() const { return value(PasswordKey); }
    QString defaultCompany() const { return value(DefaultCompanyKey); }

private:
    QHash<QString, QString> m_values;  // case-folded name -> value of its first line
};
