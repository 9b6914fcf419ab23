#pragma once
// The module's windows speak the plant's language, Brazilian Portuguese, whatever locale the
// process runs under: Qt's own texts (print, save file and message box dialogs, context menus)
// from Debian's Qt translations, and the locale's names and rules (a calendar's month and day
// names, its first day of the week) from Qt's pt_BR locale.

class QCoreApplication;

namespace QtTranslation {

// Installs Qt's Brazilian Portuguese texts into `application` (the translator is its child),
// once: a second call finds it there. Returns false, changing nothing, when the translation
// files are not installed or there is no application.
bool installPortuguese(QCoreApplication *application);

// What the module does before its first window: when Qt's default locale is not Brazilian
// Portuguese (a C/POSIX process, a server without a locale, an English desktop), it becomes
// pt_BR for every widget made from then on; and Qt's Portuguese texts are installed. Returns
// whether the translation is in place.
bool usePortuguese(QCoreApplication *application);

}  // namespace QtTranslation
