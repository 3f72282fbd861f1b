#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace retrace {
namespace {

const std::vector<uint8_t> PROGRAM_FILE{'M', 'Z', 1, 2, 3, 4, 5, 6, 7, 8};

MachineConfig with_program_file() {
    MachineConfig config;
    config.program_dos_name = "FINALE.EXE";
    config.program_file = PROGRAM_FILE;
    return config;
}

class VirtualDrive : public ::testing::Test {
  protected:
    Machine machine{with_program_file()};
};

TEST_F(VirtualDrive, ReadsTheProgramFileByItsNameInAnyCase) {
    Dos& dos = machine.dos();
    const DosResult opened = dos.open_file("finale.exe", 0);
    ASSERT_FALSE(opened.carry);
    const auto handle = static_cast<uint16_t>(opened.value);
    EXPECT_FALSE(dos.seek_from_start(handle, 6).carry);
    std::array<uint8_t, 8> buffer{};
    const DosResult read = dos.read_file(handle, buffer.data(), 8);
    EXPECT_FALSE(read.carry);
    EXPECT_EQ(read.value, 4u);  // only four bytes remain
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(buffer[3], 8);
    EXPECT_EQ(dos.read_file(handle, buffer.data(), 8).value, 0u);
    EXPECT_FALSE(dos.seek_from_start(handle, 1000).carry);
    EXPECT_EQ(dos.read_file(handle, buffer.data(), 8).value, 0u);
    EXPECT_FALSE(dos.close_file(handle).carry);
    EXPECT_TRUE(dos.read_file(handle, buffer.data(), 8).carry);
}

TEST_F(VirtualDrive, HoldsNothingButTheProgramFile) {
    Dos& dos = machine.dos();
    for (const char* name : {"/etc/passwd", "..\\FINALE.EXE", "D:FINALE.EXE", "GREETINGS.EXE",
                             "SUB\\FINALE.EXE", ""}) {
        const DosResult result = dos.open_file(name, 0);
        EXPECT_TRUE(result.carry) << name;
        EXPECT_EQ(result.value, Dos::ERROR_FILE_NOT_FOUND) << name;
    }
    EXPECT_FALSE(dos.open_file("C:\\FINALE.EXE", 0).carry);
    EXPECT_TRUE(dos.open_file("FINALE.EXE", 1).carry);  // no writing
}

// A program file of several megabytes, each byte telling its offset apart from its
// neighbours', from those 64 KB away and from those in other 8192-byte blocks.
std::vector<uint8_t> large_program_file() {
    std::vector<uint8_t> contents(3'000'017);
    for (size_t i = 0; i < contents.size(); ++i) {
        contents[i] = static_cast<uint8_t>(i * 7 + (i >> 13) * 3 + (i >> 16));
    }
    return contents;
}

TEST(Dos, SeeksAndReadsAnywhereInAMultiMegabyteProgramFile) {
    const std::vector<uint8_t> contents = large_program_file();
    MachineConfig config;
    config.program_dos_name = "FINALE.EXE";
    config.program_file = contents;
    Machine machine(config);
    Dos& dos = machine.dos();
    const auto handle = static_cast<uint16_t>(dos.open_file("FINALE.EXE", 0).value);

    struct Read {
        uint32_t offset;
        uint16_t count;
        uint32_t expected;
    };
    const uint32_t size = static_cast<uint32_t>(contents.size());
    for (const Read& r : {Read{0xFFFD, 8, 8},                // across 64 KB
                          Read{5 * 8192 - 100, 300, 300},    // across a block
                          Read{2'500'000, 60'000, 60'000},   // deep, many blocks
                          Read{size - 1000, 4000, 1000},     // short at the end
                          Read{size, 10, 0},                 // at the end
                          Read{size + 5'000'000, 10, 0}}) {  // past the end
        std::vector<uint8_t> buffer(r.count + 1u, 0xEE);
        ASSERT_FALSE(dos.seek_from_start(handle, r.offset).carry);
        const DosResult read = dos.read_file(handle, buffer.data(), r.count);
        ASSERT_FALSE(read.carry);
        ASSERT_EQ(read.value, r.expected) << r.offset;
        EXPECT_TRUE(
            std::equal(buffer.begin(), buffer.begin() + r.expected, contents.begin() + r.offset))
            << r.offset;
        EXPECT_EQ(buffer[r.expected], 0xEE) << "written beyond the bytes read at " << r.offset;
    }

    // Reads one after the other carry the position across 64 KB and beyond.
    ASSERT_FALSE(dos.seek_from_start(handle, 65'000).carry);
    std::vector<uint8_t> buffer(60'000);
    for (uint32_t offset = 65'000; offset < 365'000; offset += 60'000) {
        ASSERT_EQ(dos.read_file(handle, buffer.data(), 60'000).value, 60'000u);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), contents.begin() + offset)) << offset;
    }
}

// The drive is the machine's own: a file of the same name in the host's current directory
// stays where it is.
TEST_F(VirtualDrive, DeleteRemovesOnlyFromTheVirtualDrive) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path host_folder =
        std::filesystem::temp_directory_path() /
        ("retrace_dos_delete_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(host_folder);
    for (const char* name : {"scanner.tmp", "SCANNER.TMP"}) {
        std::ofstream(host_folder / name) << "host file";
    }
    std::filesystem::current_path(host_folder);
    Dos& dos = machine.dos();
    for (const char* name : {"scanner.tmp", "SCANNER.TMP", "C:\\scanner.tmp"}) {
        EXPECT_EQ(dos.delete_file(name).value, Dos::ERROR_FILE_NOT_FOUND) << name;
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(host_folder / "scanner.tmp"));
    EXPECT_TRUE(std::filesystem::exists(host_folder / "SCANNER.TMP"));
    std::filesystem::remove_all(host_folder);

    EXPECT_FALSE(dos.delete_file("finale.exe").carry);
    EXPECT_FALSE(dos.file_exists("FINALE.EXE"));
    EXPECT_TRUE(dos.open_file("finale.exe", 0).carry);
}

TEST(Dos, ConsoleOutputAndInputWithEchoUseTheTextScreen) {
    Machine machine;
    machine.dos().print_string("Is it?\r\nyes $no");
    EXPECT_EQ(machine.vga().text_character(0, 0), 'I');
    EXPECT_EQ(machine.vga().text_character(5, 0), '?');
    EXPECT_EQ(machine.vga().text_character(3, 1), ' ');
    EXPECT_NE(machine.vga().text_character(4, 1), 'n');
    machine.keyboard().type(MASTER_HZ, 0x15);  // 'y'
    EXPECT_EQ(machine.dos().read_char_with_echo(), 'y');
    EXPECT_EQ(machine.vga().text_character(4, 1), 'y');
}

TEST(Dos, TerminateUnwindsWithTheReturnCode) {
    Machine machine;
    EXPECT_THROW(machine.dos().terminate(7), ProgramTerminated);
    EXPECT_EQ(machine.dos().return_code(), 7);
    EXPECT_EQ(machine.dos().exit_type(), Dos::ExitType::NORMAL);
}

// Ctrl+C as the keyboard sends it: Ctrl down, C down, C up, Ctrl up.
void type_ctrl_c(Machine& machine, Tick when) {
    for (const uint8_t code : {0x1D, 0x2E, 0xAE, 0x9D}) machine.keyboard().type(when, code);
}

std::string screen_row(const Machine& machine, int row, int columns) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
        text += static_cast<char>(machine.vga().text_character(column, row));
    }
    return text;
}

TEST(Dos, CtrlCAtAConsoleCallEndsTheProgramThroughVector23) {
    struct Case {
        const char* what;
        void (*call)(Dos&);
        bool typed_before_the_call;
    };
    const Case cases[] = {
        {"input with echo, Ctrl-C typed while it waits",
         [](Dos& dos) { dos.read_char_with_echo(); }, false},
        {"output, Ctrl-C waiting in the buffer", [](Dos& dos) { dos.print_string("ab$"); }, true},
    };
    for (const Case& c : cases) {
        Machine machine;
        type_ctrl_c(machine, MASTER_HZ / 2);
        if (c.typed_before_the_call) machine.advance_to(MASTER_HZ);
        EXPECT_THROW(c.call(machine.dos()), ProgramTerminated) << c.what;
        EXPECT_EQ(machine.dos().exit_type(), Dos::ExitType::CTRL_C) << c.what;
        EXPECT_EQ(machine.dos().return_code(), 0) << c.what;
        EXPECT_EQ(screen_row(machine, 0, 4), "^C  ") << c.what;
        EXPECT_EQ(machine.bios().buffered_keys(), 0u) << c.what;  // the Ctrl-C was taken
        EXPECT_TRUE(machine.interrupt_flag()) << c.what;
        // The cursor waits at the start of the next line, as DOS leaves it after "^C".
        EXPECT_EQ(machine.vga().crtc(0x0E) << 8 | machine.vga().crtc(0x0F), 80) << c.what;
    }
}

TEST(Dos, FileCallsLeaveCtrlCInTheBufferAsWithBreakOff) {
    Machine machine{with_program_file()};
    type_ctrl_c(machine, 1);
    machine.advance_to(MASTER_HZ);
    Dos& dos = machine.dos();
    const auto handle = static_cast<uint16_t>(dos.open_file("FINALE.EXE", 0).value);
    std::array<uint8_t, 4> buffer{};
    EXPECT_EQ(dos.read_file(handle, buffer.data(), 4).value, 4u);
    EXPECT_FALSE(dos.close_file(handle).carry);
    EXPECT_EQ(machine.bios().buffered_characters(), "\x03");
    EXPECT_EQ(dos.exit_type(), Dos::ExitType::NORMAL);
}

TEST(Dos, AVector23HandlerThatReturnsLetsTheCallStartAgain) {
    struct Counter {
        int breaks = 0;
        void handler() { ++breaks; }
    } counter;
    Machine machine;
    machine.set_vector(Dos::CTRL_C_VECTOR, InterruptHandler::of<&Counter::handler>(&counter));
    type_ctrl_c(machine, MASTER_HZ / 2);
    machine.keyboard().type(MASTER_HZ, 0x15);  // 'y'
    EXPECT_EQ(machine.dos().read_char_with_echo(), 'y');
    EXPECT_EQ(counter.breaks, 1);
    EXPECT_EQ(screen_row(machine, 1, 2), "y ");

    type_ctrl_c(machine, 2 * MASTER_HZ);
    machine.advance_to(3 * MASTER_HZ);
    machine.dos().print_string("ok$");
    EXPECT_EQ(counter.breaks, 2);
    EXPECT_EQ(screen_row(machine, 1, 4), "y^C ");
    EXPECT_EQ(screen_row(machine, 2, 3), "ok ");
}

}  // namespace
}  // namespace retrace
