// The settings text DBSyncXE receives from the host: any bytes, up to the first NUL.
#include "FuzzCheck.h"
#include "session/ConnectionSettingsText.h"

#include <QByteArray>
#include <QStringList>

namespace {

const QStringList &keys()
{
    static const QStringList k = {ConnectionSettingsText::ServerNameKey, ConnectionSettingsText::UserNameKey,
                                  ConnectionSettingsText::PasswordKey, ConnectionSettingsText::DefaultCompanyKey};
    return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));  // adds a NUL
    const ConnectionSettingsText settings = ConnectionSettingsText::parse(bytes.constData());
    const QByteArray text(bytes.constData());  // what the parser saw: up to the first NUL

    QByteArray rebuilt;
    for (const QString &key : keys()) {
        const QString value = settings.value(key);
        // A value is the rest of one line, with its bytes as they came.
        FUZZ_CHECK(!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')));
        // The text is in the locale's encoding: a value decoded whole is found as it came.
        if (!value.contains(QChar::ReplacementCharacter))
            FUZZ_CHECK(text.contains(value.toLocal8Bit()));
        FUZZ_CHECK(settings.value(key.toLower()) == value);
        // A later line with the same name never replaces a value that was there.
        if (!value.isEmpty()) {
            const QByteArray appended = text + "\n" + key.toLatin1() + "=later";
            FUZZ_CHECK(ConnectionSettingsText::parse(appended.constData()).value(key) == value);
        }
        rebuilt += key.toLatin1() + '=' + value.toLocal8Bit() + "\r\n";
    }
    // The four values written back as a settings text read back the same.
    const ConnectionSettingsText again = ConnectionSettingsText::parse(rebuilt.constData());
    for (const QString &key : keys())
        FUZZ_CHECK(again.value(key) == settings.value(key));
    return 0;
}
