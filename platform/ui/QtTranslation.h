#pragma once
// Qt's own dialogs (print, save file, message box buttons) speak the plant's language: Brazilian
// Portuguese, from Debian's Qt translations.

class QCoreApplication;

namespace QtTranslation {

// Installs Qt's Brazilian Portuguese texts into `application` (the translator is its child).
// Returns false, changing nothing, when the translation files are not installed.
bool installPortuguese(QCoreApplication *application);

}  // namespace QtTranslation
