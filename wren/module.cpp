// Module identity. The 16-bit module carried the description "wren16.DLL"
// in its header; here it lives in a section of its own, where
// `readelf -p .wren.description` finds it.
#include "wren_profile.h"

#if defined(WREN_PROFILE_16)
[[gnu::used, gnu::section(".wren.description")]] static const char
    kDescription[] = "wren16.DLL";
#endif
