// DosLoadModule on dlopen, with the calls replaced where the test needs a
// fault or a witness.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os2_services.h"
#include "rexx_iface.h"
#include "syscalls.h"

namespace {

// Drives DosLoadModule against the real loader and against replaced dlopen and dlerror entries in
// plat::Sys(), checking the OS/2 return code and the name left in the failure buffer. The
// replacements capture nothing, so they share state with the tests through globals: one collects
// each file name asked for, the other holds the error text to hand back. The fixture clears both
// before each test.
std::vector<std::string> gOpened;
const char *gError = nullptr;

class LoadModule : public ::testing::Test {
protected:
    void SetUp() override {
        gOpened.clear();
        gError = nullptr;
    }
    static void RecordOpens(const char *error) {
        gError = error;
        plat::Sys().dlopen = [](const char *file, int) -> void * {
            gOpened.emplace_back(file);
            return nullptr;
        };
        plat::Sys().dlerror = []() -> char * { return const_cast<char *>(gError); };
    }
};

TEST_F(LoadModule, LoadsARealLibraryByPath) {
    char failName[100] = "";
    std::uint16_t hmod = 0;
    EXPECT_EQ(DosLoadModule(failName, 99, WREN_TEST_LIBDIR "/libwren32.so", &hmod), NO_ERROR);
    EXPECT_NE(hmod, 0);
    // RTLD_NOLOAD yields a handle only when the library is already in the process and never loads
    // it, so a non-null result shows that DosLoadModule kept it loaded.
    EXPECT_NE(dlopen(WREN_TEST_LIBDIR "/libwren32.so", RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "still loaded";
}

TEST_F(LoadModule, TriesTheNamesRxFuncAddTries) {
    // dlerror names the file it could not open: each candidate in turn.
    RecordOpens(nullptr);
    // This must follow RecordOpens, which installs a dlerror of its own. The string is static
    // because the returned pointer has to outlive the call.
    plat::Sys().dlerror = []() -> char * {
        static std::string message;
        message = gOpened.back() + ": cannot open shared object file: No such file or directory";
        return message.data();
    };
    char failName[100] = "";
    std::uint16_t hmod = 0;
    EXPECT_EQ(DosLoadModule(failName, 99, "Wren32", &hmod), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(gOpened, (std::vector<std::string>{"libWren32.so", "Wren32", "libwren32.so"}));
    EXPECT_STREQ(failName, "Wren32");
}

TEST_F(LoadModule, MissingLibraryAndNotALibrary) {
    char failName[100] = "";
    std::uint16_t hmod = 0;
    EXPECT_EQ(DosLoadModule(failName, 99, "/nonexistent/libnone.so", &hmod), ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(failName, "/nonexistent/libnone.so");

    char path[] = "/tmp/notalibXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "say 'hello'\n", 12), 12);
    close(fd);
    // The file exists and can be read but holds plain text, so the loader's complaint differs from
    // that for a missing file.
    EXPECT_EQ(DosLoadModule(failName, 99, path, &hmod), ERROR_BAD_EXE_FORMAT);
    EXPECT_STREQ(failName, path);
    unlink(path);
}

TEST_F(LoadModule, MissingDependencyNamesTheDependency) {
    // The text names a different file from the one requested; that difference selects
    // ERROR_MOD_NOT_FOUND and puts the dependency in the buffer.
    RecordOpens("libgone.so.1: cannot open shared object file: No such file or directory");
    char failName[100] = "";
    std::uint16_t hmod = 0;
    EXPECT_EQ(DosLoadModule(failName, 99, "/opt/x/libuser.so", &hmod), ERROR_MOD_NOT_FOUND);
    EXPECT_STREQ(failName, "libgone.so.1");
}

TEST_F(LoadModule, FailureNameIsCutToTheBuffer) {
    std::string longName = "/nonexistent/" + std::string(200, 'n') + ".so";
    char failName[16];
    std::memset(failName, 'Z', sizeof failName);
    std::uint16_t hmod = 0;
    // The length passed is 10 although the array has 16 bytes: nine characters and the terminating
    // null fill indexes 0 to 9, and 10 to 15 must keep their 'Z'.
    EXPECT_EQ(DosLoadModule(failName, 10, longName.c_str(), &hmod), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(std::strlen(failName), 9u);
    for (std::size_t i = 10; i < sizeof failName; ++i)
        EXPECT_EQ(failName[i], 'Z');
}

}  // namespace
