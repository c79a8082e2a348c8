#include "LargeBlockReuse.h"

#include <cstdlib> // says whether the C library is glibc

// The only calls into the C library's allocator; where that is not glibc, memory is left as the
// system manages it.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace miravesk {
namespace {

int holders = 0; // the windows live on one thread

#if defined(__GLIBC__)
// glibc's initial thresholds: blocks from 128 KiB up are mapped on their own and unmapped when
// freed, and free memory over 128 KiB at the top of the heap goes back to the system.
constexpr int kDefaultThreshold = 128 * 1024;
constexpr int kKeepThreshold = 1 << 30;

void KeepFreedBlocks(bool keep) {
    const int threshold = keep ? kKeepThreshold : kDefaultThreshold;
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
    if (!keep)
        malloc_trim(0);
}
#else
void KeepFreedBlocks(bool) {}
#endif

} // namespace

LargeBlockReuse::LargeBlockReuse() {
    if (holders++ == 0)
        KeepFreedBlocks(true);
}

LargeBlockReuse::~LargeBlockReuse() {
    if (--holders == 0)
        KeepFreedBlocks(false);
}

} // namespace miravesk
