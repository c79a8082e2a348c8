#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace miravesk {

// `--help` and `--version` print and end the process. Called before the application starts, so
// that they work without a display.
void HandleHelpAndVersion(int argc, char** argv);

// The text file to open at start, from the arguments left once Qt has taken its own options
// (-platform, -style ...). A bad command line ends the process with status 2.
std::optional<QString> FileToOpenAtStart(const QStringList& arguments);

} // namespace miravesk
