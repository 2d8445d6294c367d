// REXXDUMP against the fake variable pool: options, filters, limits,
// destinations and the failures.
#include <gtest/gtest.h>

#include "captured.h"

#include "case_name.h"
#include "child_report.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "fake_os2.h"
#include "invoke.h"
#include "linewriter.h"

extern "C" RexxFunctionHandler REXXDUMP;

namespace {

struct Dump {
    EntryResult r;
    std::string out;
    std::string err;
};

Dump RunDump(const std::vector<Arg> &args) {
    Dump d;
    Captured output(stdout);
    Captured errors(stderr);
    d.r = Invoke(REXXDUMP, args);
    std::fflush(stdout);
    d.out = output.Text();
    d.err = errors.Text();
    return d;
}

void Pool(std::initializer_list<fake::PoolReply> replies) {
    fake::Reset();
    fake::S().poolReplies.assign(replies.begin(), replies.end());
}

void StandardPool() {
    Pool({{"ABC", "12"}, {"B.abc", "x"}, {"T", "a\tb"}, {"E", ""}, {"SYSX", "1"}});
}

std::string Summary(int n) {
    return "REXXDUMP complete, total variables = " + std::to_string(n) + "\n";
}

const std::string kAll = "ABC = \"12\"\nB.abc = \"x\"\nT = \"a<'09'X>b\"\nE = \"\"\nSYSX = \"1\"\n";

struct OptionCase {
    const char *label;
    std::vector<Arg> args;
    std::string out;
    std::string result;
};

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, GiveTheirLines) {
    const OptionCase &c = GetParam();
    StandardPool();
    Dump d = RunDump(c.args);
    EXPECT_EQ(d.r.ret, 0u);
    EXPECT_EQ(d.out, c.out) << c.label;
    EXPECT_EQ(d.err, "") << c.label;
    EXPECT_EQ(d.r.text, c.result) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    ::testing::Values(
        OptionCase{"defaults", {}, kAll + Summary(5), "5"},
        OptionCase{"empty argument is passed over", {"", std::nullopt}, kAll + Summary(5), "5"},
        OptionCase{"-noh", {"-noh"}, kAll, "5"},
        OptionCase{"-NoH", {"-NoH"}, kAll, "5"},
        OptionCase{"-NOHEADER is a pattern", {"-NOHEADER"}, Summary(0), "0"},
        OptionCase{"pattern keeps the pool's name", {"b"}, "B.abc = \"x\"\n" + Summary(1), "1"},
        OptionCase{"pattern with ?", {"A?C"}, "ABC = \"12\"\n" + Summary(1), "1"},
        OptionCase{"? never stands for a dot", {"B?A"}, Summary(0), "0"},
        OptionCase{"a later pattern replaces", {"a", "t"}, "T = \"a<'09'X>b\"\n" + Summary(1), "1"},
        OptionCase{"exclude", {"-x:sys"},
                   "ABC = \"12\"\nB.abc = \"x\"\nT = \"a<'09'X>b\"\nE = \"\"\n" + Summary(4), "4"},
        OptionCase{"empty exclude drops all", {"-X:"}, Summary(0), "0"},
        OptionCase{"include and exclude", {"-X:B", "b"}, Summary(0), "0"},
        OptionCase{"-NOZ", {"-NOZ"},
                   "ABC = \"12\"\nB.abc = \"x\"\nT = \"a<'09'X>b\"\nSYSX = \"1\"\n" + Summary(4), "4"},
        OptionCase{"-DOT", {"T", "-DOT"}, "T = \"a.b\"\n" + Summary(1), "1"},
        OptionCase{"-NCX", {"T", "-ncx"}, "T = \"a\tb\"\n" + Summary(1), "1"},
        OptionCase{"-NCX then -DOT", {"T", "-NCX", "-DOT"}, "T = \"a.b\"\n" + Summary(1), "1"},
        OptionCase{"-DOT then -NCX", {"T", "-DOT", "-NCX"}, "T = \"a.b\"\n" + Summary(1), "1"},
        OptionCase{"-APP alone changes nothing", {"-APP"}, kAll + Summary(5), "5"}),
    CaseName());

TEST(Dump, ErrGoesToStandardError) {
    StandardPool();
    Dump d = RunDump({"-err", "ABC"});
    EXPECT_EQ(d.out, "");
    EXPECT_EQ(d.err, "ABC = \"12\"\n" + Summary(1));
}

TEST(Dump, ControlCharactersInNamesAndValues) {
    Pool({{std::string("N\x1b", 2), std::string("\0\a\b\n\r\x7f\xff\x0c", 8)}});
    Dump d = RunDump({});
    EXPECT_EQ(d.out, "N<ESC> = \"<NUL><BEL><'08'X><LF><CR>\x7f<DEL>\x0c\"\n" + Summary(1));
}

TEST(DumpLimits, AtMost101VariablesAreWritten) {
    for (int i = 0; i < 150; ++i)
        fake::S().poolReplies.push_back({"V" + std::to_string(i), "x"});
    Dump d = RunDump({});
    std::istringstream lines(d.out);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.rfind("V", 0) == 0;
    EXPECT_EQ(n, 101);
    EXPECT_NE(d.out.find(Summary(101)), std::string::npos);
    EXPECT_EQ(d.r.text, "101");
    EXPECT_EQ(fake::S().poolRequests, 101);
}

TEST(DumpLimits, TheWalkLooksAtNoMoreThan500Replies) {
    for (int i = 0; i < 600; ++i)
        fake::S().poolReplies.push_back({"V" + std::to_string(i), "x"});
    Dump d = RunDump({"NOSUCH"});
    EXPECT_EQ(d.out, Summary(0));
    EXPECT_EQ(d.r.text, "0");
    EXPECT_EQ(fake::S().poolRequests, 501);
}

TEST(DumpLimits, APoolThatNeverEndsStopsAtTheLimits) {
    fake::S().poolNeverEnds = true;
    EXPECT_EQ(RunDump({"-NOH"}).r.text, "101");
    EXPECT_EQ(fake::S().poolRequests, 101);
    fake::Reset();
    fake::S().poolNeverEnds = true;
    EXPECT_EQ(RunDump({"NOSUCH"}).r.text, "0");
    EXPECT_EQ(fake::S().poolRequests, 501);
}

TEST(DumpFailures, MemoryFlagEndsTheLineAndCounts) {
    Pool({{"A", "1"}, {"BIG", "", RXSHV_MEMFL}, {"C", "3"}});
    Dump d = RunDump({});
    EXPECT_EQ(d.out, "A = \"1\"\nBIG = \nC = \"3\"\n" + Summary(3));
    EXPECT_EQ(d.err, "***REXXDUMP: Memory allocation error, no value received\n");
}

TEST(DumpFailures, APoolThatAnswersNothingEndsTheWalk) {
    // No macro running: the pool is not available. A reply with a flag
    // that carries no variable (a bad request) ends the walk too.
    StandardPool();
    fake::S().poolUnavailable = true;
    Dump d = RunDump({"-NOH"});
    EXPECT_EQ(d.out, "");
    EXPECT_EQ(d.r.text, "");
    EXPECT_EQ(fake::S().poolRequests, 1);
    Pool({{"A", "1"}, {"B", "2", RXSHV_BADF}, {"C", "3"}});
    d = RunDump({"-NOH"});
    EXPECT_EQ(d.out, "A = \"1\"\n");
    EXPECT_EQ(d.r.text, "1");
}

// Standard output on /dev/full for the length of one call.
Dump RunDumpIntoFullStdout(const std::vector<Arg> &args) {
    Dump d;
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    close(full);
    Captured errors(stderr);
    d.r = Invoke(REXXDUMP, args);
    d.err = errors.Text();
    std::clearerr(stdout);
    std::fflush(stdout);
    std::clearerr(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return d;
}

TEST(DumpFailures, AFailedWriteIsReportedAndNotCounted) {
    StandardPool();
    Dump d = RunDump({"-F:/dev/full"});
    EXPECT_EQ(d.err, "***REXXDUMP: Error writing REXXfile, file=/dev/full\n");
    EXPECT_EQ(d.r.text, "0");

    StandardPool();
    d = RunDumpIntoFullStdout({});
    EXPECT_EQ(d.err, "***REXXDUMP: Error writing REXXfile, file=<standard output>\n");
    EXPECT_EQ(d.r.text, "0");
}

TEST(DumpFailures, AWriteFailingPartWayCountsTheWholeLinesBeforeIt) {
    // Room for the first two lines and half of the third: two counted,
    // the rest not written, one message.
    StandardPool();
    fake::S().writeBudget = std::string("ABC = \"12\"\nB.abc = \"x\"\nT = \"a").size();
    Dump d = RunDump({});
    EXPECT_EQ(d.out, "ABC = \"12\"\nB.abc = \"x\"\nT = \"a");
    EXPECT_EQ(d.err, "***REXXDUMP: Error writing REXXfile, file=<standard output>\n");
    EXPECT_EQ(d.r.text, "2");
    // A summary line that cannot be written is reported; the variables
    // before it count.
    StandardPool();
    fake::S().writeBudget = static_cast<long long>(kAll.size()) + 5;
    d = RunDump({});
    EXPECT_EQ(d.err, "***REXXDUMP: Error writing REXXfile, file=<standard output>\n");
    EXPECT_EQ(d.r.text, "5");
}

TEST(DumpFailures, AValueLongerThanTheBufferIsCut) {
    Pool({{"BIG", std::string(70000, 'z')}});
    Dump d = RunDump({"-NOH"});
    EXPECT_EQ(d.out, "BIG = \"" + std::string(65512, 'z') + "\"\n");
}

TEST(DumpFailures, NoValueBuffer) {
    StandardPool();
    fake::S().failAllocAfter = 0;
    Dump d = RunDump({});
    EXPECT_EQ(d.out, "");
    EXPECT_EQ(d.err, "***REXXDUMP: Memory allocation error, no value received\n");
    EXPECT_EQ(d.r.text, "0");
    EXPECT_EQ(fake::S().poolRequests, 0);
}

// ooRexx passes the count in a full word: every argument is read, also
// past 32,767 (which a 16-bit signed count reads as negative, so no
// option at all) and past 65,535 (the low 16 bits, here the first two).
TEST(DumpLimits, EveryArgumentIsReadHoweverMany) {
    for (const std::size_t count : {std::size_t{40001}, std::size_t{65538}}) {
        StandardPool();
        std::vector<Arg> args(count, std::string());
        args[count - 2] = "-NOH";
        args[count - 1] = "T";
        Dump d = RunDump(args);
        EXPECT_EQ(d.out, "T = \"a<'09'X>b\"\n") << count << " arguments";
        EXPECT_EQ(d.r.text, "1") << count << " arguments";
    }
}

TEST(DumpLimits, LongArgumentsAreKeptWhole) {
    std::string name(300, 'L');
    Pool({{"ABC", "1"}, {"LL", "2"}});
    Dump d = RunDump({name});
    EXPECT_EQ(d.out, Summary(0)) << "a pattern too long to edit matches nothing";
    Pool({{"ABC", "1"}});
    d = RunDump({"-X:" + name});
    EXPECT_EQ(d.out, "ABC = \"1\"\n" + Summary(1));
}

// The line writer alone: which lines it counts whole when a write stops
// part-way, for lines far shorter than its block (more of them than it
// keeps the ends of), lines longer than its block, and lines longer even
// than the longest it was told of, which go in pieces.
struct WriterCase {
    const char *label;
    std::size_t lineLength;
    int lines;
    long long budget;  // bytes the file takes before it is full
    std::size_t whole;
    std::size_t longest = 1 << 20;
};

class LineWriterCounts : public ::testing::TestWithParam<WriterCase> {};

TEST_P(LineWriterCounts, TheLinesWhollyWritten) {
    const WriterCase &c = GetParam();
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    fake::S().writeBudget = c.budget;
    const std::string line = std::string(c.lineLength - 1, 'x') + "\n";
    {
        LineWriter out(file, c.longest);
        for (int i = 0; i < c.lines; ++i) {
            out.Put(line.data(), line.size());
            out.EndLine();
        }
        EXPECT_FALSE(out.Flush());
        EXPECT_EQ(out.linesWritten(), c.whole) << c.label;
    }
    std::fseek(file, 0, SEEK_END);
    EXPECT_EQ(std::ftell(file), c.budget) << "nothing after the failed write";
    std::fclose(file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineWriterCounts,
    ::testing::Values(WriterCase{"short lines, stopped inside one", 4, 3000, 2500 * 4 + 2, 2500},
                      WriterCase{"short lines, stopped at a line end", 4, 3000, 2500 * 4, 2500},
                      WriterCase{"lines across full blocks", 100, 400, 2 * 16384 + 50, 328},
                      WriterCase{"long lines, stopped inside the third", 30000, 3, 60001, 2},
                      WriterCase{"long lines, stopped at the second's end", 30000, 3, 60000, 2},
                      WriterCase{"lines past the longest, stopped inside the third", 30000, 3,
                                 60001, 2, 20000}),
    CaseName());

TEST(LineWriterHolds, ManyShortLinesGoOutBeforeTheBlockIsFull) {
    // It keeps the ends of only so many lines: 3,000 lines of two bytes,
    // far less than a block, are partly written before the last flush.
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        LineWriter out(file, 1 << 20);
        for (int i = 0; i < 3000; ++i) {
            out.Put("x\n", 2);
            out.EndLine();
        }
        EXPECT_GT(out.linesWritten(), 0u);
        EXPECT_TRUE(out.Flush());
        EXPECT_EQ(out.linesWritten(), 3000u);
    }
    std::fseek(file, 0, SEEK_END);
    EXPECT_EQ(std::ftell(file), 6000);
    std::fclose(file);
}

// Each write carries whole lines, so that appenders to one file never mix
// within a line, however long: values of every length around the pieces
// the renderer takes and around the block, to the longest a variable
// hands over, plain and with control characters, each followed by a short
// line, in each mode; last the longest line there is, a value of tabs
// only.
struct WholeLinesCase {
    const char *label;
    const char *mode;
    const char *tab;  // how the mode shows a tab
};

class WholeLines : public ::testing::TestWithParam<WholeLinesCase> {};

TEST_P(WholeLines, EachWriteIsWholeLines) {
    const WholeLinesCase &c = GetParam();
    std::vector<std::size_t> lengths = {1, 700, 2000, 2338, 2339, 2340, 2400, 4680, 9000};
    for (std::size_t near : {std::size_t{16384}, std::size_t{32768}})
        for (std::size_t d : {0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
            lengths.push_back(near - d);
    lengths.insert(lengths.end(), {16385, 16400, 20000, 40000, 65512, 65512});
    fake::Reset();
    std::string expected;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        // Every other value with a tab every five characters, the last
        // of tabs only.
        const bool last = i + 1 == lengths.size();
        const std::size_t every = last ? 1 : 5;
        std::string value(lengths[i], 'v');
        std::string shown = value;
        if (i % 2 == 1 || last) {
            shown.clear();
            for (std::size_t k = 0; k < value.size(); ++k) {
                const bool tab = k % every == 0;
                value[k] = tab ? '\t' : 'v';
                shown += tab ? std::string(c.tab) : "v";
            }
        }
        const std::string name = "V" + std::to_string(i);
        fake::S().poolReplies.push_back({name, value});
        fake::S().poolReplies.push_back({"S" + std::to_string(i), "s"});
        expected += name + " = \"" + shown + "\"\nS" + std::to_string(i) + " = \"s\"\n";
    }
    Dump d = RunDump({"-NOH", c.mode});
    ASSERT_EQ(d.out, expected) << c.label;
    std::size_t at = 0;
    for (std::uint32_t n : fake::S().writes) {
        const std::size_t from = at;
        at += n;
        EXPECT_TRUE((from == 0 || d.out[from - 1] == '\n') && d.out[at - 1] == '\n')
            << c.label << ": the write of bytes " << from << " to " << at
            << " is not whole lines";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeLines,
    ::testing::Values(WholeLinesCase{"mnemonics", "-NOH", "<'09'X>"},
                      WholeLinesCase{"dots", "-DOT", "."},
                      WholeLinesCase{"plain", "-NCX", "\t"}),
    CaseName());

class DumpFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/rexxdumpXXXXXX";
        dir_ = mkdtemp(tmpl);
        // Longer than the 127 characters of the fixed buffer of old.
        path_ = dir_ + "/" + std::string(140, 'f') + ".lst";
    }
    void TearDown() override {
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }
    std::string Read() {
        std::ifstream in(path_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir_, path_;
};

TEST_F(DumpFile, WritesTheFileWithoutSummary) {
    {
        std::ofstream old(path_);
        old << "old contents\n";
    }
    StandardPool();
    Dump d = RunDump({"-f:" + path_, "ABC"});
    EXPECT_EQ(d.out, "");
    EXPECT_EQ(d.r.text, "1");
    EXPECT_EQ(Read(), "ABC = \"12\"\n") << "w replaces";

    StandardPool();
    d = RunDump({"T", "-APP", "-F:" + path_});
    EXPECT_EQ(Read(), "ABC = \"12\"\nT = \"a<'09'X>b\"\n") << "a keeps every earlier byte";
}

TEST_F(DumpFile, AppendsToAFilePast2GiB) {
    // A long log, sparse here: where off_t has 32 bits unless asked for
    // 64, its size does not fit, and an open of it fails (EOVERFLOW). The
    // 64-bit calls are named so that the fixture is made either way.
    constexpr off64_t kSize = off64_t{3} << 30;
    int fd = open64(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate64(fd, kSize), 0);
    close(fd);
    StandardPool();
    Dump d = RunDump({"ABC", "-APP", "-F:" + path_});
    EXPECT_EQ(d.out, "");
    EXPECT_EQ(d.r.text, "1");
    struct stat64 after {};
    ASSERT_EQ(stat64(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, kSize + off64_t(sizeof "ABC = \"12\"\n" - 1));
}

TEST_F(DumpFile, ADiskThatFillsUpCountsOnlyTheLinesItHolds) {
    // The file may grow to 100 bytes: a disk that fills up part-way.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = {100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        fake::Reset();
        for (int i = 0; i < 20; ++i)
            fake::S().poolReplies.push_back({"VARIABLE" + std::to_string(i), "value"});
        // The message, then the result, through the pipe: a file would be
        // held to the same small size.
        dup2(ends[1], STDERR_FILENO);
        EntryResult r = Invoke(REXXDUMP, {"-F:" + path_});
        std::string result = r.text + "\n";
        _exit(write(ends[1], result.data(), result.size()) > 0 ? 0 : 1);
    }
    std::istringstream answer(ReadChildReport(ends, child));
    std::string result, message;
    std::getline(answer, message);
    std::getline(answer, result);
    std::string contents = Read();
    const auto whole = std::count(contents.begin(), contents.end(), '\n');
    EXPECT_EQ(result, std::to_string(whole));
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, 20);
    EXPECT_EQ(message, "***REXXDUMP: Error writing REXXfile, file=" + path_);
}

TEST_F(DumpFile, NoPoolOpensAndWritesNothing) {
    // No macro running: there is nothing to dump. No summary line, and no
    // file opened: "w" would empty it, one that cannot be opened would
    // give its message.
    for (const std::vector<Arg> &args :
         {std::vector<Arg>{}, std::vector<Arg>{"-ERR"}, std::vector<Arg>{"-F:" + path_},
          std::vector<Arg>{"-APP", "-F:" + path_},
          std::vector<Arg>{"-F:" + dir_ + "/no/such/dir"}}) {
        {
            std::ofstream old(path_);
            old << "data the dump must keep\n";
        }
        StandardPool();
        fake::S().poolUnavailable = true;
        Dump d = RunDump(args);
        const std::string shown = args.empty() ? "no arguments" : *args.back();
        EXPECT_EQ(d.out, "") << shown;
        EXPECT_EQ(d.err, "") << shown;
        // Not "0": nothing was read, not nothing matched.
        EXPECT_EQ(d.r.text, "") << shown;
        EXPECT_EQ(Read(), "data the dump must keep\n") << shown;
        EXPECT_EQ(fake::S().poolRequests, 1) << shown;
    }
}

TEST_F(DumpFile, FileThatCannotBeOpenedSendsLinesToStandardOutput) {
    for (const std::vector<Arg> &args :
         {std::vector<Arg>{"-F:" + dir_ + "/no/such/dir", "ABC"},
          std::vector<Arg>{"-ERR", "-F:" + dir_ + "/no/such/dir", "ABC"}}) {
        StandardPool();
        Dump d = RunDump(args);
        EXPECT_EQ(d.out, "ABC = \"12\"\n");
        EXPECT_EQ(d.err, "***REXXDUMP: Error opening REXXfile, file=" + dir_ + "/no/such/dir\n");
        EXPECT_EQ(d.r.text, "1");
    }
    StandardPool();
    Dump d = RunDump({"-F:", "ABC"});
    EXPECT_EQ(d.err, "***REXXDUMP: Error opening REXXfile, file=\n");
    EXPECT_EQ(d.out, "ABC = \"12\"\n");
}

}  // namespace
