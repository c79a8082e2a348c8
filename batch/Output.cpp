#include "Output.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace miravesk::batch {

std::unique_ptr<Output> Output::StandardOutput() {
    auto file = std::make_unique<QFile>();
    // Unbuffered: each block goes out in one write, with no copy in between.
    (void)file->open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle);
    return std::unique_ptr<Output>(new Output(std::move(file), QStringLiteral("standard output")));
}

std::unique_ptr<Output> Output::File(const QString& path, QString& error) {
    // Replacing a device, a FIFO or a folder by a regular file would destroy it.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        error = QStringLiteral("not a regular file");
        return nullptr;
    }
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        error = file->errorString();
        return nullptr;
    }
    return std::unique_ptr<Output>(new Output(std::move(file), path));
}

std::optional<QString> Output::Write(const char* data, qsizetype size) {
    if (size == 0)
        return std::nullopt;
    if (device_->write(data, size) != size)
        return device_->errorString();
    return std::nullopt;
}

std::optional<QString> Output::Commit() {
    if (auto* saveFile = dynamic_cast<QSaveFile*>(device_.get())) {
        if (!saveFile->commit())
            return saveFile->errorString();
        return std::nullopt;
    }
    if (!device_->flush() || device_->error() != QFileDevice::NoError)
        return device_->errorString();
    return std::nullopt;
}

void Output::Discard() {
    if (auto* saveFile = dynamic_cast<QSaveFile*>(device_.get()))
        saveFile->cancelWriting();
}

} // namespace miravesk::batch
