// Regina's entry points that the platform layer calls, in a replaceable
// table like the system calls in sys.h.
#pragma once

#include "rexx_iface.h"

namespace plat {

struct RexxCalls {
    APIRET (*variablePool)(PSHVBLOCK block);
    PVOID (*allocateMemory)(ULONG size);
    APIRET (*start)(LONG argc, PRXSTRING argv, PCSZ name, PRXSTRING instore,
                    PCSZ envname, LONG calltype, PRXSYSEXIT exits, PSHORT retcode,
                    PRXSTRING result);
    APIRET (*registerFunctionDll)(PCSZ name, PCSZ module, PCSZ entry);
    APIRET (*deregisterFunction)(PCSZ name);
};

RexxCalls &Rexx();
void ResetRexx();

}  // namespace plat
