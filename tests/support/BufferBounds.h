#pragma once

#include "miravesk/Recoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace miravesk::testing_support {

// RecodeInto must stay inside BufferSizeFor(line.size()) units: a guard after that many is
// left as it was. Gives what it wrote.
inline std::u16string ExpectWritesWithinBufferSize(const Recoder& recoder,
                                                   std::u16string_view line) {
    constexpr std::size_t kGuard = 8;
    std::u16string buffer(recoder.BufferSizeFor(line.size()) + kGuard, u'#');
    char16_t* end = recoder.RecodeInto(line, buffer.data());
    if (end - buffer.data() > static_cast<std::ptrdiff_t>(buffer.size() - kGuard)) {
        ADD_FAILURE() << "wrote past BufferSizeFor for a line of " << line.size() << " units";
        return {};
    }
    EXPECT_EQ(buffer.substr(buffer.size() - kGuard), std::u16string(kGuard, u'#'));
    return std::u16string(buffer.data(), end);
}

} // namespace miravesk::testing_support
