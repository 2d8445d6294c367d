// RXWILDCARD: a wildcard edit string applied to a name by DosEditName.
#include <cstring>

#include "arguments.h"

using namespace wren;

WREN_ENTRY(RXWILDCARD) {
    // The edited name is made in the result buffer itself, which holds the
    // longest name and its zero byte: no second copy on every call.
    char *edited = ResultBuffer(s);
    if (edited == nullptr) {
        s->strlength = 0;
        return 0;
    }
    edited[0] = '\0';
    if (ProfileArgCount(ac) == 2) {
        // The texts go to the system zero-terminated; copies keep that true
        // whatever follows the interpreter's strings, and an omitted
        // argument reads as empty text.
        ArgCopy source(av[0]);
        ArgCopy edit(av[1]);
        if (source.ok() && edit.ok() &&
            EditName(source.c_str(), edit.c_str(), edited, kResultBufferSize) != NO_ERROR)
            edited[0] = '\0';
    }
    s->strlength = std::strlen(edited);
    return 0;
}
