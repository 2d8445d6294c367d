// DosEditName against the reference statement of the editing rules, with
// a target exactly as large as the size it is given.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "edit_reference.h"
#include "fuzz_input.h"
#include "os2_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in(data, size);
    std::uint32_t cb = in.Word() % 320;
    std::string source = in.Text();
    std::string edit = in.Text();
    source = source.substr(0, source.find('\0'));
    edit = edit.substr(0, edit.find('\0'));

    std::unique_ptr<char[]> target(new char[cb == 0 ? 1 : cb]);
    APIRET32 rc = DosEditName(1, source.c_str(), edit.c_str(), cb == 0 ? nullptr : target.get(), cb);
    if (cb == 0) {
        if (rc != ERROR_INVALID_PARAMETER)
            std::abort();  // a null target is refused
        return 0;
    }
    std::string expected = reference::EditName(source, edit);
    if (expected.size() + 1 > cb) {
        if (rc != ERROR_BUFFER_OVERFLOW)
            std::abort();
    } else if (rc != NO_ERROR || expected != target.get()) {
        std::abort();
    }
    if (Dos16EditName(1, source.c_str(), edit.c_str(), target.get(),
                      static_cast<std::uint16_t>(cb)) != rc)
        std::abort();
    return 0;
}
