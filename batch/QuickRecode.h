#pragma once

#include "ProgramModule.h"

#include <optional>

namespace miravesk::batch {

// What became of the common case: not taken (nothing read that the module cannot read again,
// nothing written), or done, with a failure that the module words for the user.
struct QuickOutcome {
    bool taken = false;
    std::optional<QuickFailure> failure;
};

// Recodes the common case without Qt: one regular file (named, or on standard input) recoded
// into standard output, no options beyond the scheme and capitals in capital words, the rules
// known without reading the user's settings, and the input judged UTF-8 beyond doubt by its first
// bytes as the module would judge it. The bytes written are those that the module writes.
QuickOutcome TryQuickRecode(int argc, char** argv);

} // namespace miravesk::batch
