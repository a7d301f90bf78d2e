/*
 * Pins two glibc malloc thresholds, which also stops glibc adjusting them; elsewhere it does
 * nothing.
 */
#include "engine/core/HeapSettings.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void keepHeapForFrames() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace engine
