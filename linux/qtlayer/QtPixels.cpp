// The memory freed images leave behind, back to the system.
#include "qtlayer/QtPixels.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
