// sparrow: prints the switch list, one line an entry: the process id with
// five digits and the title. Takes no arguments; always exits 0.
#include <cstdio>
#include <cstring>

#include "os2_services.h"

namespace {

const char kListError[] = "Error in getting switchlist\n";

}  // namespace

int main() {
    std::uint16_t Count = Win16QuerySwitchList(0, nullptr, 0);
    if (Count == 0) {
        std::printf("%s", kListError);
        return 0;
    }
    const std::size_t DataLength = SwBlockSize<SWBLOCK16>(Count);
    auto *List = static_cast<SWBLOCK16 *>(SysAlloc(DataLength));
    if (List == nullptr) {
        std::printf("%s", kListError);
        return 0;
    }
    Count = Win16QuerySwitchList(0, List, static_cast<std::uint16_t>(DataLength));
    if (Count > SwEntriesThatFit<SWBLOCK16>(DataLength))
        Count = static_cast<std::uint16_t>(SwEntriesThatFit<SWBLOCK16>(DataLength));

    for (std::uint16_t i = 0; i < Count; ++i) {
        const SWENTRY16 entry = SwEntryAt(List, i);
        char title[sizeof entry.swctl.szSwtitle + 1];
        SwTitle(entry, title);
        std::printf("%5.5li %s \n", static_cast<long>(std::uint32_t{entry.swctl.idProcess}),
                    title);
    }
    SysFree(List);
    return 0;
}
