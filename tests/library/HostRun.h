#pragma once
// r101-host as the host tests run it: one process with the real libr101.so and a settings file,
// its exit status and what it wrote. The test defines R101_HOST_PATH and R101_LIBRARY_PATH.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct Run {
    int code = -1;  // -1: the host crashed
    QString out;
    QString err;
};

inline Run runHost(const QString &settings, const QStringList &arguments,
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(R101_HOST_PATH), QStringList{"--library", R101_LIBRARY_PATH, "--settings", settings} + arguments);
    if (!p.waitForFinished(120000))
        qFatal("r101-host did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
