// sparrow: prints the switch list, one line an entry: the process id with
// five digits and the title. Takes no arguments; always exits 0.
#include <cstdio>

#include "os2_services.h"
#include "switchlist_reader.h"

int main() {
    SwitchList<SWBLOCK16> list;
    if (!ReadSwitchList(list)) {
        std::printf("%s", kSwitchListError);
        return 0;
    }
    for (std::size_t i = 0; i < list.count; ++i) {
        const SWENTRY16 entry = SwEntryAt(list.block, i);
        char title[sizeof entry.swctl.szSwtitle + 1];
        SwTitle(entry, title);
        std::printf("%5.5li %s \n", static_cast<long>(std::uint32_t{entry.swctl.idProcess}),
                    title);
    }
    SysFree(list.block);
    return 0;
}
