// The lzhuf command: what each command writes, and the status and one line for each kind of
// bad input or command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "finale/archive_layout.h"
#include "host/tests/test_files.h"
#include "tools/lzhuf/archive_builder.h"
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

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A program file as finale_pack makes it: a stand-in executable carrying the archive-base cell,
// then an archive of four small members, whose directory `change` may spoil.
template <class Change>
std::string program_file(Change change) {
    const auto marker = finale_archive::archive_base_marker();
    std::vector<uint8_t> executable(marker.begin(), marker.end());
    executable.insert(executable.end(), {0, 0, 0, 0, 0x90, 0x90});
    const std::vector<uint8_t> texts[] = {
        std::vector<uint8_t>(300, 't'), std::vector<uint8_t>(500, 'p'),
        std::vector<uint8_t>(700, 'm'), std::vector<uint8_t>(768, 'c')};
    std::vector<uint8_t> archive =
        finale_archive::build_archive({texts[0], texts[1], texts[2], texts[3]});
    change(archive);
    const std::vector<uint8_t> file = finale_archive::append_archive(executable, archive);
    return {file.begin(), file.end()};
}

void set_entry_offset(std::vector<uint8_t>& archive, size_t index, uint32_t offset) {
    for (size_t byte = 0; byte < 4; ++byte) {
        archive[index * finale_archive::ARCHIVE_ENTRY_SIZE + finale_archive::ENTRY_OFFSET_FIELD +
                byte] = static_cast<uint8_t>(offset >> (8 * byte));
    }
}

// Entry 1 points past the file's end, entry 2 at the directory: finale skips both and decodes
// the others, whatever their length fields say, and so do list and extract.
TEST(LzhufCommand, BadDirectoryEntriesAreListedAsBadAndTheOtherMembersExtract) {
    const ScratchDirectory dir;
    write_text(dir / "finale", program_file([](std::vector<uint8_t>& archive) {
                   set_entry_offset(archive, 1, 1'000'000);
                   set_entry_offset(archive, 2, 0);
                   std::fill_n(archive.begin() + 3 * finale_archive::ARCHIVE_ENTRY_SIZE +
                                   finale_archive::ENTRY_LENGTH_FIELD,
                               4, 0xFF);
               }));
    const Outcome listed = run({"list", dir / "finale"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    const std::vector<std::string> lines = lines_of(listed.out);
    ASSERT_EQ(lines.size(), 5u) << listed.out;
    EXPECT_TRUE(lines[1].starts_with("0 modtable.tbl 128 ")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" 300")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("1 theend.bmp 1000000 ")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with(" bad: lies outside the file, skipped")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(" bad: has no archive magic, skipped")) << lines[3];
    EXPECT_TRUE(lines[4].ends_with(" 768")) << lines[4];

    EXPECT_EQ(run({"extract", dir / "finale", "3", dir / "palette"}).status, 0);
    EXPECT_EQ(read_bytes(dir / "palette"), std::vector<uint8_t>(768, 'c'));
    const Outcome bad = run({"extract", dir / "finale", "1", dir / "picture"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("member 1 (theend.bmp) lies outside the file"), std::string::npos)
        << bad.err;
}

TEST(LzhufCommand, ProgramWithoutAnArchiveSaysSo) {
    const ScratchDirectory dir;
    const std::string with_archive = program_file([](std::vector<uint8_t>&) {});
    const auto marker = finale_archive::archive_base_marker();
    // As linked, its cell never set; and with the cell set but the archive cut off.
    write_text(dir / "linked",
               std::string(marker.begin(), marker.end()) + std::string("\0\0\0\0\x90\x90", 6));
    write_text(dir / "cut", with_archive.substr(0, marker.size() + 6));
    for (const char* name : {"linked", "cut"}) {
        SCOPED_TRACE(name);
        for (const auto& args : {std::vector<std::string>{"list", dir / name},
                                 std::vector<std::string>{"extract", dir / name, "0", dir / "x"}}) {
            const Outcome outcome = run(args);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.err.find("no archive appended"), std::string::npos) << outcome.err;
        }
    }
}

// After "--" every word is a name, a file called "-x" or "--help" too.
TEST(LzhufCommand, DoubleDashEndsTheOptions) {
    const ScratchDirectory dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir / "");
    write_text("-x", "a file whose name begins with a dash");
    const Outcome plain = run({"encode", "-x", "packed"});
    const Outcome ended = run({"encode", "--", "-x", "--help"});
    const Outcome first = run({"--", "decode", "--help", "-y"});
    const std::string decoded = retrace::testing::read_text("-y");
    std::filesystem::current_path(previous);

    EXPECT_EQ(plain.status, 2);
    EXPECT_NE(plain.err.find("unknown option '-x'"), std::string::npos) << plain.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(decoded, "a file whose name begins with a dash");
}

}  // namespace
}  // namespace retrace::lzhuf
