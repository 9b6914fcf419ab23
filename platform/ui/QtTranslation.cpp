#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslation {

bool installPortuguese(QCoreApplication *application)
{
    if (!application)
        return false;
    auto *translator = new QTranslator(application);
    // "qt_pt_BR" gathers Qt's modules (base, the print dialog's among them).
    if (!translator->load(QStringLiteral("qt_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace QtTranslation
