// sparrow: prints the switch list, one line an entry: the process id with
// five digits and the title. Takes no arguments; always exits 0. Where
// the 16-bit list could not show every process (a pid above 65535, or past
// its 780 entries), one line on standard error says how many and why.
//
// Lines are made in blocks and written with DosWrite, without stdio's
// formatting: a program this short-lived spends what it costs mostly on
// what it loads and touches.
#include <cstring>
#include <string_view>

#include "decimal.h"
#include "heap.h"
#include "linewriter.h"
#include "os2_services.h"
#include "suite_services.h"
#include "swblock.h"
#include "switchlist_reader.h"
#include "text.h"

namespace {

constexpr std::uint32_t kStandardOutput = 1;
constexpr std::uint32_t kStandardError = 2;

// "%5.5li": at least five digits, zeros in front.
void PutPid(LineWriter &out, std::uint32_t pid) {
    char digits[kDecimalSize];
    const std::size_t length = WriteDecimal(digits, pid);
    for (std::size_t n = length; n < 5; ++n)
        out.Put("0", 1);
    out.Put(digits, length);
}

// Text and decimal numbers, put together into one line.
struct Note {
    char text[256];
    std::size_t length = 0;
    void Put(std::string_view part) { length += PutCut(text + length, sizeof text - length, part); }
    void Put(std::int64_t number) {
        char digits[kDecimalSize];
        Put(std::string_view(digits, WriteDecimal(digits, number)));
    }
};

// How many live processes the list did not show, and why, or nothing
// when it showed them all: those with a pid the 16-bit form cannot hold,
// and, where its 780 entries are full, those past the last one shown.
// Counting them reads their entries, but only theirs.
void SayWhatWasLeftOut(const SwitchList<SWBLOCK16> &list) {
    const std::size_t room = SwEntriesThatFit<SWBLOCK16>(SwBlockSize<SWBLOCK16>(UINT64_MAX));
    const std::int64_t wide = SysCountListable(UINT16_MAX, UINT32_MAX);
    std::int64_t past = 0;
    if (list.count == room)
        past = SysCountListable(SwEntryAt(list.block, list.count - 1).swctl.idProcess, UINT16_MAX);
    if (wide == 0 && past == 0)
        return;
    Note note;
    if (wide < 0 || past < 0) {
        note.Put("sparrow: processes may be missing here: those with a pid above 65535 or past "
                 "the list's 780 entries could not be counted\n");
    } else {
        note.Put("sparrow: ");
        note.Put(wide + past);
        note.Put(wide + past == 1 ? " process not shown: " : " processes not shown: ");
        if (wide > 0) {
            note.Put(wide);
            note.Put(" with a pid above 65535, which the 16-bit list cannot hold");
        }
        if (wide > 0 && past > 0)
            note.Put(", and ");
        if (past > 0) {
            note.Put(past);
            note.Put(" past the 780 entries it holds");
        }
        note.Put("\n");
    }
    std::uint32_t written = 0;
    DosWrite(kStandardError, note.text, static_cast<std::uint32_t>(note.length), &written);
}

// The list, one line an entry, or the message when it cannot be read;
// then, where it could not show every process, the note that says so.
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
    // The list goes out first, so that the note follows it on a terminal.
    out.Flush();
    SayWhatWasLeftOut(list);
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
