#include "miravesk/WholeText.h"

namespace miravesk {

std::vector<LineSpan> HardLineSpans(std::u16string_view text) {
    std::vector<LineSpan> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) {
            lines.push_back({start, text.size() - start});
            break;
        }
        lines.push_back({start, end - start});
        start = end + 1;
    }
    return lines;
}

std::u16string RecodeLineSpans(std::u16string_view text, std::span<const LineSpan> lines,
                               const Recoder& recoder) {
    std::size_t room = 0;
    for (const LineSpan& line : lines)
        room += recoder.BufferSizeFor(line.length) + 1;
    std::u16string result(room, u'\0');
    char16_t* const begin = result.data();
    char16_t* out = begin;
    for (const LineSpan& line : lines) {
        out = recoder.RecodeInto(text.substr(line.start, line.length), out);
        *out++ = u'\n';
    }
    result.resize(static_cast<std::size_t>(out - begin));
    return result;
}

std::u16string RecodeWholeText(std::u16string_view text, const Recoder& recoder) {
    return RecodeLineSpans(text, HardLineSpans(text), recoder);
}

} // namespace miravesk
