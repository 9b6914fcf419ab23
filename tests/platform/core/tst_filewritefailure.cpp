// Why a file could not be written, in words an operator can act on.

#include "platform/core/FileWriteFailure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

class TestFileWriteFailure : public QObject {
    Q_OBJECT
private slots:
    void reasons_data()
    {
        QTest::addColumn<QString>("file");  // in a fresh folder; "" is the folder itself
        QTest::addColumn<int>("systemError");  // what the system said, 0 for nothing
        QTest::addColumn<QString>("reason");  // {dir} is the fresh folder
        QTest::newRow("the folder does not exist") << "no/such/r.pdf" << 0 << "a pasta {dir}/no/such não existe";
        QTest::newRow("a folder, not a file") << "" << 0 << "{dir} é uma pasta, não um arquivo";
        QTest::newRow("the disk is full") << "r.pdf" << ENOSPC << "o disco está cheio";
        QTest::newRow("over quota") << "r.pdf" << EDQUOT << "o disco está cheio";
        QTest::newRow("read-only disk") << "r.pdf" << EROFS << "a pasta {dir} está num disco somente para leitura";
        QTest::newRow("refused by the system") << "r.pdf" << EACCES << "não há permissão para gravar na pasta {dir}";
        QTest::newRow("anything else is quoted")
            << "r.pdf" << EIO << QString("o sistema respondeu \"%1\"").arg(QString::fromLocal8Bit(std::strerror(EIO)));
    }
    void reasons()
    {
        QFETCH(QString, file);
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = file.isEmpty() ? dir.path() : dir.filePath(file);
        const QString message = systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : QString();
        QCOMPARE(FileWriteFailure::reason(path, message), QString(reason).replace("{dir}", QDir(dir.path()).absolutePath()));
    }

    // From the errno of the call that failed: the system's own reason, whatever the folder looks
    // like now.
    void reasonsFromTheSystemsError_data()
    {
        QTest::addColumn<QString>("file");  // in a fresh folder
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");  // {dir} is the fresh folder
        QTest::newRow("no space") << "r.pdf" << ENOSPC << "o disco está cheio";
        QTest::newRow("over quota") << "r.pdf" << EDQUOT << "o disco está cheio";
        QTest::newRow("no permission") << "r.pdf" << EACCES << "não há permissão para gravar na pasta {dir}";
        QTest::newRow("read-only file system") << "r.pdf" << EROFS << "a pasta {dir} está num disco somente para leitura";
        QTest::newRow("name too long") << "r.pdf" << ENAMETOOLONG
                                       << "o nome do arquivo (ou o caminho) é mais longo do que o sistema de arquivos admite";
        QTest::newRow("a folder that exists takes no file") << "r.pdf" << ENOENT << "a pasta {dir} não aceita arquivos novos";
        QTest::newRow("a folder that does not exist") << "no/such/r.pdf" << ENOENT << "a pasta {dir}/no/such não existe";
        QTest::newRow("input/output error") << "r.pdf" << EIO << "o disco não completou a gravação (erro de entrada e saída)";
        QTest::newRow("anything else is quoted with its number")
            << "r.pdf" << EXDEV
            << QString("o sistema recusou a gravação (erro %1: %2)").arg(EXDEV).arg(QString::fromLocal8Bit(std::strerror(EXDEV)));
    }
    void reasonsFromTheSystemsError()
    {
        QFETCH(QString, file);
        QFETCH(int, error);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QCOMPARE(FileWriteFailure::fromErrno(dir.filePath(file), error),
                 QString(reason).replace("{dir}", QDir(dir.path()).absolutePath()));
    }

    void aFolderWithoutPermission()
    {
        if (::geteuid() == 0)
            QSKIP("root may write anywhere");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("locked"));
        const QString locked = dir.filePath("locked");
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        const QString reason = FileWriteFailure::reason(locked + "/r.pdf");
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(reason, "não há permissão para gravar na pasta " + QDir(locked).absolutePath());
    }
};

QTEST_MAIN(TestFileWriteFailure)
#include "tst_filewritefailure.moc"
