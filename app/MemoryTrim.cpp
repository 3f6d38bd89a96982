#include "app/MemoryTrim.h"

// Any C library header defines __GLIBC__ on glibc: without one first the checks below
// would see nothing and both functions would do nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void KeepFreedMemoryForReuse(int heldBytes) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, heldBytes);
    mallopt(M_TRIM_THRESHOLD, heldBytes);
#else
    (void)heldBytes;
#endif
}

}  // namespace app
