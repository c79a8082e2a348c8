#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <memory>
#include <optional>

namespace miravesk::batch {

// Where the recoded text goes: standard output, or a file that is replaced only once the whole
// new text is on disk.
class Output {
public:
    // Standard output, written as it comes.
    static std::unique_ptr<Output> StandardOutput();
    // A new text for `path`; nothing is replaced before Commit. Null, with `error` set, when the
    // file cannot be written.
    static std::unique_ptr<Output> File(const QString& path, QString& error);

    // How messages name the output.
    const QString& Name() const { return name_; }

    std::optional<QString> Write(const char* data, qsizetype size);

    // Puts the new file in place (standard output: only checks that every byte went out).
    std::optional<QString> Commit();
    // Leaves an existing file as it was.
    void Discard();

private:
    Output(std::unique_ptr<QFileDevice> device, QString name)
        : device_(std::move(device)), name_(std::move(name)) {}

    std::unique_ptr<QFileDevice> device_;
    QString name_;
};

} // namespace miravesk::batch
