// sparrow: prints the switch list, one line an entry: the process id with
// five digits and the title. Takes no arguments; always exits 0.
//
// Lines are made in blocks and written with DosWrite, without stdio's
// formatting: a program this short-lived spends what it costs mostly on
// what it loads and touches.
#include <cstring>

#include "decimal.h"
#include "heap.h"
#include "linewriter.h"
#include "os2_services.h"
#include "swblock.h"
#include "switchlist_reader.h"

namespace {

constexpr std::uint32_t kStandardOutput = 1;

// "%5.5li": at least five digits, zeros in front.
void PutPid(LineWriter &out, std::uint32_t pid) {
    char digits[kDecimalSize];
    const std::size_t length = WriteDecimal(digits, pid);
    for (std::size_t n = length; n < 5; ++n)
        out.Put("0", 1);
    out.Put(digits, length);
}

// The list, one line an entry, or the message when it cannot be read.
void PutList(LineWriter &out) {
    SwitchList<SWBLOCK16> list;
    if (!ReadSwitchList(list)) {
        out.Put(kSwitchListError, sizeof kSwitchListError - 1);
        out.EndLine();
        return;
    }
    const Heap<SWBLOCK16> block(list.block);
    for (std::size_t i = 0; i < list.count; ++i) {
        const SWENTRY16 entry = SwEntryAt(list.block, i);
        char title[sizeof entry.swctl.szSwtitle + 1];
        SwTitle(entry, title);
        PutPid(out, entry.swctl.idProcess);
        out.Put(" ", 1);
        out.Put(title, std::strlen(title));
        out.Put(" \n", 2);
        out.EndLine();
    }
}

}  // namespace

// A write that fails ends the output (the reader may have gone) but not
// the program, which exits 0 all the same.
int main() {
    LineWriter out(kStandardOutput, LineWriter::kBlockSize);
    PutList(out);
    out.Flush();
    return 0;
}
