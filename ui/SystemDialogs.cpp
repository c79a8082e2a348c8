#include "SystemDialogs.h"

#include "FontColorDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace miravesk {
namespace {

std::optional<QString> RunFileDialog(QFileDialog& dialog, const QString& lastName) {
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!lastName.isEmpty())
        dialog.selectFile(lastName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> RunOpenDialog(QWidget* parent, const QString& lastName) {
    QFileDialog dialog(parent, QStringLiteral("Открыть файл"));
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
