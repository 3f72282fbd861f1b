// The lzhuf command: what each command writes, and the status and one line for each kind of
// bad input or command line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "finale/archive_layout.h"
#include "host/tests/test_files.h"
#include "tools/lzhuf/lzhuf_command.h"
#include "tools/lzhuf/lzhuf_encoder.h"

namespace retrace::lzhuf {
namespace {

using retrace::testing::read_bytes;
using retrace::testing::ScratchDirectory;
using retrace::testing::write_text;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(std::vector<std::string> args) {
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    const int status = run_lzhuf_command(argv, out);
    return {status, out.str(), ::testing::internal::GetCapturedStderr()};
}

TEST(LzhufCommand, EncodeThenDecodeGivesTheFileBack) {
    const ScratchDirectory dir;
    const std::string text = "a text of some length, a text of some length, then its end\n";
    write_text(dir / "in.txt", text);
    ASSERT_EQ(run({"encode", dir / "in.txt", dir / "packed"}).status, 0);
    EXPECT_EQ(read_bytes(dir / "packed"), encode_lzhuf(read_bytes(dir / "in.txt")));
    ASSERT_EQ(run({"decode", dir / "packed", dir / "out.txt"}).status, 0);
    EXPECT_EQ(retrace::testing::read_text(dir / "out.txt"), text);
}

TEST(LzhufCommand, HelpAndVersion) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("lzhuf extract FINALE INDEX OUT"), std::string::npos);
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
    EXPECT_LE(retrace::testing::widest_line(help.out), 80u) << help.out;
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("lzhuf ", 0), 0u);
}

TEST(LzhufCommand, BadInputOrCommandLineGivesOneLineAndItsStatus) {
    const ScratchDirectory dir;
    write_text(dir / "short", "\x05");
    std::vector<uint8_t> stream = encode_lzhuf(std::vector<uint8_t>(3000, 'q'));
    write_text(dir / "cut", std::string(stream.begin(), stream.begin() + 6));
    write_text(dir / "not_finale", "no archive in here");
    // The archive-base cell, then a directory whose members point at zeros.
    const auto marker = finale_archive::archive_base_marker();
    std::string no_magic(marker.begin(), marker.end());
    no_magic += std::string("\x14\0\0\0", 4);
    std::string directory(finale_archive::DIRECTORY_SIZE + 100, '\0');
    for (size_t entry = 0; entry < finale_archive::MEMBER_COUNT; ++entry) {
        directory[entry * finale_archive::ARCHIVE_ENTRY_SIZE + finale_archive::ENTRY_OFFSET_FIELD] =
            static_cast<char>(finale_archive::DIRECTORY_SIZE);
        directory[entry * finale_archive::ARCHIVE_ENTRY_SIZE + finale_archive::ENTRY_LENGTH_FIELD] =
            100;
    }
    write_text(dir / "no_magic", no_magic + directory);
    write_text(dir / "no_directory",
               std::string(marker.begin(), marker.end()) + std::string("\xFF\0\0\0", 4));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{}, 2, "no command given"},
        {{"pack", "a", "b"}, 2, "unknown command 'pack'"},
        {{"decode", "a"}, 2, "decode takes 2 argument(s), not 1"},
        {{"--verbose"}, 2, "unknown option '--verbose'"},
        {{"extract", dir / "not_finale", "4", dir / "x"}, 2, "member index must be 0 to 3"},
        {{"decode", dir / "missing", dir / "x"},
         1,
         "cannot read " + (dir / "missing") + ": No such file or directory"},
        {{"decode", dir / "short", dir / "x"}, 1, "truncated stream: no 4-byte size"},
        {{"decode", dir / "cut", dir / "x"}, 1, "truncated stream"},
        {{"list", dir / "not_finale"}, 1, "no archive-base cell"},
        {{"list", dir / "no_directory"}, 1, "no archive directory at offset 255"},
        {{"extract", dir / "no_magic", "2", dir / "x"}, 1, "member 2 () has no archive magic"},
        {{"encode", dir / "short", dir / "no_such_dir/x"},
         1,
         "cannot write " + (dir / "no_such_dir/x") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(retrace::testing::line_count(outcome.err), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace retrace::lzhuf
