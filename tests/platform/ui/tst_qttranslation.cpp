// Qt's own dialogs and buttons speak Brazilian Portuguese once the translation is installed.
#include "platform/ui/QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

class TestQtTranslation : public QObject {
    Q_OBJECT
private slots:
    void standardButtonsArePortuguese()
    {
        QDialogButtonBox before(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(before.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));

        QVERIFY(QtTranslation::installPortuguese(qApp));
        QDialogButtonBox after(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(after.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
        QCOMPARE(after.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Salvar"));
    }

    void noApplicationInstallsNothing() { QVERIFY(!QtTranslation::installPortuguese(nullptr)); }

    // Under the C locale the tests run with, the default locale becomes Brazil's; the texts are
    // installed once however often the module asks.
    void thePortugueseLocaleWhateverTheProcessOne()
    {
        QCOMPARE(QLocale::system().language(), QLocale::C);
        QVERIFY(QtTranslation::usePortuguese(qApp));
        QCOMPARE(QLocale().name(), QString("pt_BR"));
        QCOMPARE(QLocale().monthName(1), QString("janeiro"));
        QCOMPARE(QLocale().firstDayOfWeek(), Qt::Sunday);
        QVERIFY(QtTranslation::usePortuguese(qApp));
        QCOMPARE(qApp->findChildren<QTranslator *>().size(), 1);
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
