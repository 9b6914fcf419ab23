#include "forms/SaveFileDialog.h"

#include "platform/core/UserChoices.h"

#include <QFileDialog>
#include <QFileInfo>

namespace SaveFileDialog {

QString ask(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    // Opened on the proposed file's folder with its name filled in: given the whole path, some
    // dialogs read it as a folder of that name and propose a path relative to it.
    const QFileInfo file(proposed);
    QFileDialog dialog(parent, caption, file.absolutePath(), filter);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(file.suffix());
    // The dialog's own captions, in the plant's language.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.selectFile(file.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString chosen = dialog.selectedFiles().constFirst();
    // The next save dialog, of any window, starts where the user went this time.
    UserChoices::rememberSavedFile(chosen);
    return chosen;
}

}  // namespace SaveFileDialog
