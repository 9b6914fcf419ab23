#include "platform/xlsx/XlsxFile.h"

#include "platform/core/Errors.h"
#include "platform/core/FileWriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

QString systemText(int error)
{
    return error ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

// Files the user creates get the usual permissions (the temporary file starts private).
void giveUsualPermissions(const QString &path)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
}

}  // namespace

namespace XlsxFile {

QString reason(lxw_error error)
{
    switch (error) {
    case LXW_NO_ERROR:
        return QStringLiteral("nenhum erro");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("faltou memória para montar a planilha");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("o arquivo não pôde ser criado");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("não foi possível criar os arquivos temporários da planilha na pasta temporária do sistema");
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("não foi possível ler os arquivos temporários da planilha na pasta temporária do sistema");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("a gravação do arquivo compactado da planilha falhou");
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        return QStringLiteral("a planilha passa do tamanho que um arquivo XLSX comum admite");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("um texto passa de 32.767 caracteres, o máximo de uma célula");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("um texto passa do tamanho que a planilha admite naquele lugar");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("a tabela passa do número de linhas (1.048.576) ou de colunas (16.384) de uma planilha");
    default:
        // What is left are mistakes of the module's own calls, never of the operator's data.
        return QStringLiteral("a biblioteca de planilhas recusou a montagem (erro interno %1)").arg(int(error));
    }
}

void write(const QString &path, const std::function<void(lxw_workbook *)> &fill)
{
    if (path.isEmpty())
        throw ModuleError(QStringLiteral("Informe o arquivo em que a planilha deve ser gravada."));
    const QFileInfo target(path);
    auto failure = [&](const QString &why) {
        return ModuleError(QStringLiteral("A planilha não pôde ser gravada em %1: %2.").arg(path, why));
    };
    if (target.isDir())
        throw failure(FileWriteFailure::reason(path));

    // The temporary file removes itself however this ends, unless it took the target's name.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!part.open())
        throw failure(FileWriteFailure::reason(path, part.errorString()));
    const QString partPath = part.fileName();
    part.close();

    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook *)> workbook(workbook_new(QFile::encodeName(partPath).constData()),
                                                                     lxw_workbook_free);
    if (!workbook)
        throw failure(reason(LXW_ERROR_MEMORY_MALLOC_FAILED));
    fill(workbook.get());
    errno = 0;
    // Closing writes the file and frees the workbook, whatever its outcome.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR)
        throw failure(FileWriteFailure::knownReason(path, systemText(errno)).value_or(reason(closed)));

    giveUsualPermissions(partPath);
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const int error = errno;
        throw failure(FileWriteFailure::reason(path, systemText(error)));
    }
}

}  // namespace XlsxFile
