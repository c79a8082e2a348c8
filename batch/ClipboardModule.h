#pragma once

// What miravesk-recode and its clipboard module agree on. The module knows nothing of the rules:
// the program hands it a function that recodes a text.

#include <cstddef>
#include <string>

namespace miravesk::batch {

using RecodeTextFunction = void (*)(const char16_t* text, std::size_t size, std::u16string& out,
                                    const void* context);

// What became of the clipboard; the program reports it in the messages' language.
enum class ClipboardOutcome : int { Recoded, NoDisplay, NoText };

// Replaces the clipboard's text by its recoding and returns a ClipboardOutcome.
using ClipboardEntry = int (*)(int* argc, char** argv, RecodeTextFunction recode,
                               const void* context);

inline constexpr char kClipboardEntryName[] = "MiraveskRecodeClipboard";

} // namespace miravesk::batch
