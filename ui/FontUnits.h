#pragma once

#include <cstdint>
#include <limits>

namespace miravesk {

// number * numerator / denominator through a 64-bit product, rounded to the nearest integer with
// halves away from zero. Like the Windows call of the same name it gives -1 when the denominator
// is 0 or the result does not fit in 32 bits.
constexpr std::int32_t MulDiv(std::int32_t number, std::int32_t numerator,
                              std::int32_t denominator) {
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Magnitudes go unsigned: |product| can reach 2^62, and doubling it must not overflow.
    const std::uint64_t absProduct = product < 0
                                         ? std::uint64_t{0} - static_cast<std::uint64_t>(product)
                                         : static_cast<std::uint64_t>(product);
    const std::uint64_t absDenominator =
        denominator < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(std::int64_t{denominator})
                        : static_cast<std::uint64_t>(denominator);
    const std::uint64_t rounded = (2 * absProduct + absDenominator) / (2 * absDenominator);
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (rounded > kMax + (negative ? 1 : 0))
        return -1;
    if (negative)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(rounded));
    return static_cast<std::int32_t>(rounded);
}

namespace detail {
constexpr std::int32_t NegatedSaturating(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::min()
               ? std::numeric_limits<std::int32_t>::max()
               : -value;
}
} // namespace detail

// The panes' font size is kept in points; the platform font holds a character height in pixels,
// negative by convention (8 points is -11 pixels at 96 dots per inch).
constexpr std::int32_t PixelHeightFromPoints(std::int32_t points, std::int32_t dotsPerInch) {
    return detail::NegatedSaturating(MulDiv(points, dotsPerInch, 72));
}

constexpr std::int32_t PointsFromPixelHeight(std::int32_t height, std::int32_t dotsPerInch) {
    return detail::NegatedSaturating(MulDiv(height, 72, dotsPerInch));
}

} // namespace miravesk
