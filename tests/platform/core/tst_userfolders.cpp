// Where files the user saves are proposed: the documents folder when it exists, else home.

#include "platform/core/UserFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestUserFolders : public QObject {
    Q_OBJECT
private slots:
    void documentsWhenTheyExistElseHome()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        // A fresh account: no documents folder, so the home folder itself.
        const QString fresh = UserFolders::documents();
        QDir(home.path()).mkdir("Documents");
        const QString withDocuments = UserFolders::documents();
        qputenv("HOME", oldHome);
        if (!oldConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(fresh, QDir(home.path()).absolutePath());
        QCOMPARE(withDocuments, QDir(home.path()).absoluteFilePath("Documents"));
        QVERIFY(QDir::isAbsolutePath(fresh) && QDir::isAbsolutePath(withDocuments));
    }
};

QTEST_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
