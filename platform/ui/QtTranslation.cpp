#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTranslation {

namespace {

const char kTranslatorName[] = "r101_qt_pt_BR";

}  // namespace

bool installPortuguese(QCoreApplication *application)
{
    if (!application)
        return false;
    if (application->findChild<QTranslator *>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly))
        return true;
    auto *translator = new QTranslator(application);
    translator->setObjectName(QLatin1String(kTranslatorName));
    // "qt_pt_BR" gathers Qt's modules (base, the print dialog's among them).
    if (!translator->load(QStringLiteral("qt_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool usePortuguese(QCoreApplication *application)
{
    const QLocale current;
    if (current.language() != QLocale::Portuguese || current.territory() != QLocale::Brazil)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return installPortuguese(application);
}

}  // namespace QtTranslation
