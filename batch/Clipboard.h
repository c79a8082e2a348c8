#pragma once

#include "miravesk/RuleTable.h"

namespace miravesk::batch {

// Replaces the clipboard's text by its recoding with `rules` and returns the exit status. The
// work is done by a module loaded only now, so that recoding files never loads the GUI
// libraries.
int RecodeClipboard(int& argc, char** argv, const RuleTable& rules);

} // namespace miravesk::batch
