#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace miravesk::batch {

// Where the recoded text goes: standard output, or a file that is replaced only once the whole
// new text is on disk.
class Output {
public:
    virtual ~Output() = default;

    // Standard output, written as it comes.
    static std::unique_ptr<Output> StandardOutput();
    // A new text for `path`; nothing is replaced before Commit. Null, with `error` set, when the
    // file cannot be written.
    static std::unique_ptr<Output> File(const QString& path, QString& error);

    // How messages name the output.
    virtual QString Name() const = 0;
    virtual std::optional<QString> Write(const char* data, qsizetype size) = 0;
    // Puts the new file in place (standard output: checks that every byte went out).
    virtual std::optional<QString> Commit() = 0;
    // Leaves an existing file as it was.
    virtual void Discard() = 0;
};

} // namespace miravesk::batch
