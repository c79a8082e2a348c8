#pragma once

#include <QString>

#include <optional>

class QCoreApplication;

namespace miravesk {

// Reads the window's command line: `--help` and `--version` print and end the process; a FILE
// argument is the text file to open at start.
std::optional<QString> FileToOpenAtStart(const QCoreApplication& app);

} // namespace miravesk
