// sparrow: prints the switch list, one line an entry: the process id with
// five digits and the title. Takes no arguments; always exits 0.
//
// Lines are made in a buffer and written with DosWrite, without stdio's
// formatting: a program this short-lived spends what it costs mostly on
// what it loads and touches.
#include <cstring>

#include "decimal.h"
#include "os2_services.h"
#include "switchlist_reader.h"
#include "sys_services.h"

namespace {

constexpr std::uint32_t kStandardOutput = 1;

// Output collected in blocks; a write that fails ends the output (the
// reader may have gone) but not the program, which exits 0 all the same.
class Output {
public:
    ~Output() { Flush(); }
    void Put(const char *text, std::size_t n) {
        if (n > sizeof block_ - used_)
            Flush();
        if (n > sizeof block_ - used_)
            return;  // longer than a block: never, with titles of 60 bytes
        std::memcpy(block_ + used_, text, n);
        used_ += n;
    }
    void Flush() {
        std::uint32_t written = 0;
        if (used_ > 0 && !failed_)
            failed_ = DosWrite(kStandardOutput, block_, static_cast<std::uint32_t>(used_),
                               &written) != NO_ERROR;
        used_ = 0;
    }

private:
    char block_[8192];
    std::size_t used_ = 0;
    bool failed_ = false;
};

// "%5.5li": at least five digits, zeros in front.
void PutPid(Output &out, std::uint32_t pid) {
    char digits[kDecimalSize];
    const std::size_t length = WriteDecimal(digits, pid);
    for (std::size_t n = length; n < 5; ++n)
        out.Put("0", 1);
    out.Put(digits, length);
}

}  // namespace

int main() {
    Output out;
    SwitchList<SWBLOCK16> list;
    if (!ReadSwitchList(list)) {
        out.Put(kSwitchListError, sizeof kSwitchListError - 1);
        return 0;
    }
    for (std::size_t i = 0; i < list.count; ++i) {
        const SWENTRY16 entry = SwEntryAt(list.block, i);
        char title[sizeof entry.swctl.szSwtitle + 1];
        SwTitle(entry, title);
        PutPid(out, entry.swctl.idProcess);
        out.Put(" ", 1);
        out.Put(title, std::strlen(title));
        out.Put(" \n", 2);
    }
    SysFree(list.block);
    return 0;
}
