// RXWILDCARD: a wildcard edit string applied to a name by DosEditName.
#include "frame.h"

using namespace wren;

WREN_ENTRY(RXWILDCARD) {
    (void)f;
    (void)q;
    Bool False = 0;
    char WorkString[kResultBufferSize];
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
        APIRET32 rc = EditName(source.c_str(), edit.c_str(), WorkString, sizeof WorkString);
        if (rc != NO_ERROR)
            WorkString[0] = '\0';
    } while (False);
    SetResultText(s, WorkString);
    return 0;
}
