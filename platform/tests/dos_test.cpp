#include <gtest/gtest.h>

#include <array>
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

TEST_F(VirtualDrive, DeleteRemovesOnlyFromTheVirtualDrive) {
    Dos& dos = machine.dos();
    EXPECT_EQ(dos.delete_file("scanner.tmp").value, Dos::ERROR_FILE_NOT_FOUND);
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
}

}  // namespace
}  // namespace retrace
