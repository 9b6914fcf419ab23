// The one output-file writer: a file takes the target's name only once complete and flushed, an
// existing file stays byte for byte when the write fails (a full disk, a folder without the right
// to add a file), targets that are not regular files the user may write are refused and left as
// they were, long names work, and nothing temporary is left behind.

#include "platform/core/Errors.h"
#include "platform/core/OutputFile.h"
#include "tests/fixtures/ReadOnlyFolder.h"
#include "tests/fixtures/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("the test could not write %s", qPrintable(path));
}

// The temporary files of the writer in a folder.
QStringList temporaries(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".r101-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// What `write` throws, or an empty text.
QString failureOf(const std::function<void()> &write)
{
    try {
        write();
    } catch (const ModuleError &e) {
        return e.message();
    }
    return QString();
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    OutputFile file(path);
    file.start();
    if (file.write(bytes) != bytes.size())
        file.failWriting();
    file.commit();
}

struct stat statOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

class TestOutputFile : public QObject {
    Q_OBJECT
private slots:
    void writesANewFileAndReplacesAnOldOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.pdf");
        writeWhole(path, "first");
        QCOMPARE(readAll(path), QByteArray("first"));
        QCOMPARE(statOf(path).st_mode & 0777, 0666 & ~currentUmask());

        // The new file takes the old one's permissions.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        writeWhole(path, "second");
        QCOMPARE(readAll(path), QByteArray("second"));
        QCOMPARE(statOf(path).st_mode & 0777, mode_t(0640));
        QCOMPARE(temporaries(dir.path()), QStringList());

        // The manifest's way: the folder's entry flushed too.
        OutputFile manifest(dir.filePath("manifest.csv"));
        manifest.start();
        manifest.write("linha\n");
        manifest.commit(OutputFile::FolderSync::Yes);
        QCOMPARE(readAll(dir.filePath("manifest.csv")), QByteArray("linha\n"));
    }

    void anUnfinishedFileLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.pdf");
        writeFile(path, "earlier");
        {
            OutputFile file(path);
            file.start();
            QVERIFY(QFile::exists(file.temporaryPath()));
            QVERIFY(QFileInfo(file.temporaryPath()).fileName().size() <= 16);
            file.write(QByteArray(200000, 'x'));
        }
        QCOMPARE(readAll(path), QByteArray("earlier"));
        QCOMPARE(temporaries(dir.path()), QStringList());
        // A failure thrown by the caller's own wording.
        OutputFile worded(dir.filePath("p.pdf"),
                          [](const QString &p, const QString &why) { return QStringLiteral("%1 | %2").arg(p, why); });
        worded.start();
        QCOMPARE(failureOf([&] { worded.fail("parou"); }), dir.filePath("p.pdf") + " | parou");
        QCOMPARE(temporaries(dir.path()), QStringList());
        QVERIFY(!QFile::exists(dir.filePath("p.pdf")));
    }

    // An existing entry that is not a regular file the user may write is refused and left
    // exactly as it was; a device stands for /dev/null, which root would otherwise replace.
    void refusesWhatIsNotARegularWritableFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "alvo é um FIFO (pipe nomeado), não um arquivo comum, e não foi substituído";
        QTest::newRow("device") << "device"
                                << "alvo é um dispositivo, não um arquivo comum, e não foi substituído";
        QTest::newRow("socket") << "socket"
                                << "alvo é um socket, não um arquivo comum";
        QTest::newRow("folder") << "folder"
                                << "alvo é uma pasta, não um arquivo";
        QTest::newRow("symbolic link") << "link"
                                       << "alvo é um link simbólico";
        QTest::newRow("write-protected file (mode 444)") << "readonly"
                                                         << "alvo está protegido contra gravação";
    }
    void refusesWhatIsNotARegularWritableFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString target = dir.filePath("alvo");
        const QByteArray name = QFile::encodeName(target);
        const QString pointed = dir.filePath("apontado");
        writeFile(pointed, "pointed");
        int server = -1;
        if (kind == "fifo") {
            QVERIFY(::mkfifo(name.constData(), 0644) == 0);
        } else if (kind == "device") {
            if (::geteuid() != 0)
                QSKIP("only root may make a device node (a copy of /dev/full)");
            QVERIFY(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0);
        } else if (kind == "socket") {
            server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (size_t(name.size()) >= sizeof address.sun_path)
                QSKIP("the temporary folder's path is too long for a socket");
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QVERIFY(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("alvo"));
        } else if (kind == "link") {
            QVERIFY(QFile::link(pointed, target));
        } else {
            writeFile(target, "protected");
            QVERIFY(::chmod(name.constData(), 0444) == 0);
        }
        const struct stat before = statOf(target);

        const QString message = failureOf([&] { writeWhole(target, "new"); });
        if (server >= 0)
            ::close(server);
        QVERIFY2(message.startsWith("Não foi possível gravar o arquivo " + target + ": ") && message.contains(reason),
                 qPrintable(message));
        const struct stat after = statOf(target);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(readAll(pointed), QByteArray("pointed"));
        if (kind == "readonly")
            QCOMPARE(readAll(target), QByteArray("protected"));
        QCOMPARE(temporaries(dir.path()), QStringList());
        QCOMPARE(OutputFile::refusal(target).isEmpty(), false);
    }

    // A name as long as the file system allows works: the temporary name is short.
    void theLongestNameWorks()
    {
        QTemporaryDir dir;
        const QString longest = dir.filePath(QString(251, 'a') + ".pdf");
        writeWhole(longest, "pdf");
        QCOMPARE(readAll(longest), QByteArray("pdf"));
        const QString tooLong = dir.filePath(QString(252, 'a') + ".pdf");
        const QString message = failureOf([&] { writeWhole(tooLong, "pdf"); });
        QVERIFY2(message.contains("é mais longo do que o sistema de arquivos admite"), qPrintable(message));
        QCOMPARE(temporaries(dir.path()), QStringList());
    }

    // The disk fills during the write: the old file stays byte for byte, the reason is the
    // system's (not a guess from the folder's rights).
    void aFullDiskKeepsTheOldFile()
    {
        SmallDisk disk(64 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QString path = disk.filePath("keep.pdf");
        QByteArray old(16 * 1024, '\0');
        for (int i = 0; i < old.size(); ++i)
            old[i] = char(i * 7);
        writeFile(path, old);
        const QString message = failureOf([&] { writeWhole(path, QByteArray(200 * 1024, 'n')); });
        QCOMPARE(message, "Não foi possível gravar o arquivo " + path + ": o disco está cheio.");
        QCOMPARE(readAll(path), old);
        QCOMPARE(temporaries(disk.path()), QStringList());

        // A full disk before the first byte says the same.
        disk.fill();
        QCOMPARE(failureOf([&] { writeWhole(disk.filePath("new.pdf"), QByteArray(10, 'n')); }),
                 "Não foi possível gravar o arquivo " + disk.filePath("new.pdf") + ": o disco está cheio.");
        QCOMPARE(readAll(path), old);
        QCOMPARE(temporaries(disk.path()), QStringList());
    }

    // The file may be written but the folder takes no new file: no temporary file can be made,
    // and the export fails with that reason instead of writing into the old file.
    void aFolderThatTakesNoNewFileKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("pasta");
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath("keep.pdf");
        writeFile(path, "earlier");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        const ReadOnlyFolder locked(folder);
        QString message;
        locked.run([&] { message = failureOf([&] { writeWhole(path, "new"); }); });
        QCOMPARE(message,
                 "Não foi possível gravar o arquivo " + path + ": não há permissão para gravar na pasta " + folder + ".");
        QCOMPARE(readAll(path), QByteArray("earlier"));
        QCOMPARE(temporaries(folder), QStringList());
    }

    // /proc takes no file even from root: said as such, not as a full disk.
    void aFolderOfTheSystemSaysSo()
    {
        if (::geteuid() != 0)
            QSKIP("as another user /proc refuses the file for want of permission");
        QCOMPARE(failureOf([&] { writeWhole("/proc/r101.pdf", "x"); }),
                 QString("Não foi possível gravar o arquivo /proc/r101.pdf: a pasta /proc não aceita arquivos novos."));
    }

    void staleTemporariesOfTheWriterAreRemoved()
    {
        QTemporaryDir dir;
        for (const char *name : {".r101-abc123.tmp", ".r101-abc.tmp", "r101-abc123.tmp", ".r101-abc123.tmp.pdf"})
            writeFile(dir.filePath(name), "x");
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(".r101-fifo12.tmp")).constData(), 0644) == 0);
        QVERIFY(QFile::link(dir.filePath("r101-abc123.tmp"), dir.filePath(".r101-link12.tmp")));
        QVERIFY(OutputFile::isTemporaryName(".r101-abc123.tmp"));
        QCOMPARE(OutputFile::removeStaleTemporaries(dir.path()), 1);
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList({".r101-abc.tmp", ".r101-abc123.tmp.pdf", ".r101-fifo12.tmp", ".r101-link12.tmp", "r101-abc123.tmp"}));
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
