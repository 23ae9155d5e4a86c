#include "engine/window/freed_memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace engine {

void keepFreedMemoryForReuse() {
#if defined(M_TRIM_THRESHOLD) && defined(M_MMAP_THRESHOLD)
    // Up to 256 MiB of free memory at the top of the heap stays with the process, and blocks
    // up to 32 MiB (the largest this setting takes) come from the heap, not from a mapping of
    // their own that is returned whole on every free. Sanitizer builds bring their own
    // allocator, which ignores these.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace engine
