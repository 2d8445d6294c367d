// RXWILDCARD: a wildcard edit string applied to a name by DosEditName.
#include <cstring>

#include "frame.h"

using namespace wren;

WREN_ENTRY(RXWILDCARD) {
    (void)f;
    (void)q;
    Bool False = 0;
    // The edited name is made in the result buffer itself, which holds the
    // longest name and its zero byte: no second copy on every call.
    char *WorkString = ResultBuffer(s);
    if (WorkString == nullptr) {
        s->strlength = 0;
        return 0;
    }
    WorkString[0] = '\0';
    do {
        if (ac != 2)
            break;
        // The texts go to the system zero-terminated; copies keep that true
        // whatever follows the interpreter's strings, and an omitted
        // argument reads as empty text.
        ArgCopy source(av[0]);
        ArgCopy edit(av[1]);
        if (!source.ok() || !edit.ok())
            break;
        APIRET32 rc = EditName(source.c_str(), edit.c_str(), WorkString, kResultBufferSize);
        if (rc != NO_ERROR)
            WorkString[0] = '\0';
    } while (False);
    s->strlength = std::strlen(WorkString);
    return 0;
}
