#include "Output.h"

#include "miravesk/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace miravesk::batch {
namespace {

class StandardOutputStream final : public Output {
public:
    StandardOutputStream() {
        // Unbuffered: each block goes out in one write, with no copy in between.
        (void)file_.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered,
                         QFileDevice::DontCloseHandle);
    }
    QString Name() const override { return QStringLiteral("standard output"); }
    std::optional<QString> Write(const char* data, qsizetype size) override {
        if (size > 0 && file_.write(data, size) != size)
            return file_.errorString();
        return std::nullopt;
    }
    std::optional<QString> Commit() override {
        if (!file_.flush())
            return file_.errorString();
        return std::nullopt;
    }
    void Discard() override {}

private:
    QFile file_;
};

class ReplacedFile final : public Output {
public:
    explicit ReplacedFile(const QString& path) : path_(path), file_(path) {}
    bool Open() { return file_.Open(); }
    QString Name() const override { return path_; }
    std::optional<QString> Write(const char* data, qsizetype size) override {
        if (!file_.Write(QByteArrayView(data, size)))
            return QStringLiteral("write error");
        return std::nullopt;
    }
    std::optional<QString> Commit() override {
        if (!file_.Commit())
            return QStringLiteral("write error; the file was left as it was");
        return std::nullopt;
    }
    void Discard() override { file_.Discard(); }

private:
    QString path_;
    AtomicFile file_;
};

} // namespace

std::unique_ptr<Output> Output::StandardOutput() {
    return std::make_unique<StandardOutputStream>();
}

std::unique_ptr<Output> Output::File(const QString& path, QString& error) {
    auto file = std::make_unique<ReplacedFile>(path);
    if (file->Open())
        return file;
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        error = QStringLiteral("not a regular file");
    else if (!QFileInfo(target.absolutePath()).isDir())
        error = QStringLiteral("No such file or directory");
    else
        error = QStringLiteral("cannot be created");
    return nullptr;
}

} // namespace miravesk::batch
