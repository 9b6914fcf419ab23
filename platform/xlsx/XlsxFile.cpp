#include "platform/xlsx/XlsxFile.h"

#include "platform/core/Errors.h"
#include "platform/core/FileWriteFailure.h"
#include "platform/core/OutputFile.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// libxlsxwriter says what went wrong on standard error, in English ("[ERROR][packager.c:1532]:
// Error adding file to zip ..."), besides its error code. The module says it in its own
// message, so while the library works its stdio stream for standard error (glibc lets a program
// set stderr) is a buffer; what others printed through it meanwhile (a Qt warning) goes on to
// the real standard error afterwards, the library's own lines do not. The module makes its
// calls on one thread, so this covers its own writes only.
class LibraryMessages {
public:
    LibraryMessages()
    {
        std::fflush(stderr);
        m_sink = ::open_memstream(&m_text, &m_size);
        if (m_sink) {
            m_saved = stderr;
            stderr = m_sink;
        }
    }
    ~LibraryMessages()
    {
        if (!m_sink)
            return;
        stderr = m_saved;
        std::fclose(m_sink);
        const QList<QByteArray> lines = QByteArray(m_text, qsizetype(m_size)).split('\n');
        for (const QByteArray &line : lines) {
            if (!line.isEmpty() && !line.startsWith("[ERROR]") && !line.startsWith("[WARNING]"))
                std::fprintf(stderr, "%s\n", line.constData());
        }
        std::free(m_text);
    }
    LibraryMessages(const LibraryMessages &) = delete;
    LibraryMessages &operator=(const LibraryMessages &) = delete;

private:
    FILE *m_sink = nullptr;
    FILE *m_saved = nullptr;
    char *m_text = nullptr;
    size_t m_size = 0;
};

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
    OutputFile file(path, [](const QString &target, const QString &why) {
        return QStringLiteral("A planilha não pôde ser gravada em %1: %2.").arg(target, why);
    });
    // The library writes the temporary file the writer made; the writer renames it once complete.
    file.start();
    {
        const LibraryMessages quiet;
        std::unique_ptr<lxw_workbook, void (*)(lxw_workbook *)> workbook(
            workbook_new(QFile::encodeName(file.temporaryPath()).constData()), lxw_workbook_free);
        if (!workbook)
            file.fail(reason(LXW_ERROR_MEMORY_MALLOC_FAILED));
        fill(workbook.get());
        errno = 0;
        // Closing writes the file and frees the workbook, whatever its outcome.
        const lxw_error closed = workbook_close(workbook.release());
        const int error = errno;
        if (closed != LXW_NO_ERROR) {
            // The library's own temporary files (in the system's temporary folder) are its to
            // name; a failed write of the workbook itself is the file system's reason.
            const bool ownFiles = closed == LXW_ERROR_CREATING_TMPFILE || closed == LXW_ERROR_READING_TMPFILE;
            file.fail(!ownFiles && error ? FileWriteFailure::fromErrno(path, error) : reason(closed));
        }
    }
    file.commit();
}

}  // namespace XlsxFile
