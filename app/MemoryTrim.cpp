#include "app/MemoryTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace app
