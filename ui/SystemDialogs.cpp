#include "SystemDialogs.h"

#include "FontColorDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

namespace miravesk {
namespace {

const QString kDefaultSuffix = QStringLiteral("txt");

bool AreAllFiles(const QStringList& names) {
    return !names.isEmpty() && std::all_of(names.begin(), names.end(), [](const QString& name) {
        return QFileInfo(name).isFile();
    });
}

// An open dialog that takes a typed name as it stands when that file exists, and adds the
// default extension only to a name that does not. (Qt's dialog adds it to any name without one,
// so an existing file without an extension could not be opened by typing its name.)
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        if (!AreAllFiles(selectedFiles()))
            setDefaultSuffix(kDefaultSuffix);
        QFileDialog::accept();
        // A name that was not found leaves the dialog open for the next one; an accepted name
        // is read again after the dialog closes.
        if (result() != QDialog::Accepted)
            setDefaultSuffix({});
    }
};

std::optional<QString> RunFileDialog(QFileDialog& dialog, const QString& lastName) {
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> RunOpenDialog(QWidget* parent, const QString& lastName) {
    OpenFileDialog dialog(parent, QStringLiteral("Открыть файл"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все файлы (*)")});
    return RunFileDialog(dialog, lastName);
}

std::optional<QString> RunSaveDialog(QWidget* parent, const QString& lastName) {
    QFileDialog dialog(parent, QStringLiteral("Сохранить результат как"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Текстовый файл (*.txt)"));
    dialog.setDefaultSuffix(kDefaultSuffix);
    return RunFileDialog(dialog, lastName);
}

} // namespace

SystemDialogs StandardDialogs() {
    return {RunOpenDialog, RunSaveDialog, ChoosePaneFont};
}

QString ApplicationTitle() {
    const QString name =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower();
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1);
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    QString text = message;
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    QMessageBox::critical(parent, ApplicationTitle(), text);
}

} // namespace miravesk
