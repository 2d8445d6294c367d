// The file-system answers' codec, for both forms, against the layouts as
// OS/2 laid them out (written here byte by byte), at any address.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "fsqbuffer.h"

namespace {

using Put = std::size_t (*)(void *, std::size_t, std::uint16_t, std::string_view,
                            std::string_view);
using Driver = std::string_view (*)(const void *, std::size_t);

const struct Form {
    const char *name;
    Put put;
    Driver driver;
    std::string bytes;  // the answer for iType 3, "C:" and "ext4"
} kForms[] = {
    {"FSQBUFFER", PutFsqBuffer, FsqBufferDriver,
     std::string("\3\0\2\0C:\0\4\0ext4\0\0\0", 16)},
    {"FSQBUFFER2", PutFsqBuffer2, FsqBuffer2Driver,
     std::string("\3\0\2\0\4\0\0\0C:\0ext4\0", 16)},
};

// Written exactly as laid out when it fits, at any address; nothing at
// all written when it does not.
TEST(FsqBuffer, WrittenAsLaidOutOnlyWhereItFits) {
    for (const Form &f : kForms) {
        for (std::size_t offset = 0; offset < 4; ++offset) {
            for (std::size_t capacity : {f.bytes.size() - 1, f.bytes.size(), std::size_t{64}}) {
                char buffer[4 + 64];
                std::memset(buffer, 'Z', sizeof buffer);
                const std::size_t size =
                    f.put(buffer + offset, capacity, FSAT_LOCALDRV, "C:", "ext4");
                const std::string where = std::string(f.name) + " at " + std::to_string(offset) +
                                          ", capacity " + std::to_string(capacity);
                const std::string written = capacity >= f.bytes.size() ? f.bytes : "";
                EXPECT_EQ(size, written.size()) << where;
                std::string expected(sizeof buffer, 'Z');
                expected.replace(offset, written.size(), written);
                EXPECT_EQ(std::string(buffer, sizeof buffer), expected) << where;
            }
        }
    }
}

// The driver name is read up to its NUL, and never past the answer's end.
TEST(FsqBuffer, TheDriverNameIsCutAtTheAnswersEnd) {
    for (const Form &f : kForms) {
        const std::size_t driverAt = f.bytes.find("ext4");
        const struct {
            std::size_t length;
            const char *driver;
        } cases[] = {
            {f.bytes.size(), "ext4"},
            {driverAt + 5, "ext4"},
            {driverAt + 2, "ex"},
            {driverAt, ""},
            {3, ""},
            {0, ""},
        };
        for (const auto &c : cases) {
            // At an odd address, with no NUL after its end.
            const std::string answer = 'Z' + f.bytes.substr(0, c.length) + "ZZZZ";
            EXPECT_EQ(f.driver(answer.data() + 1, c.length), c.driver) << f.name << ", " << c.length;
        }
    }
}

}  // namespace
