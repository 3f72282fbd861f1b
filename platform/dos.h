// The DOS services the programs use: console output (0x09) and input with echo (0x01) on the
// text screen, file services (0x3D, 0x42, 0x3F, 0x3E, 0x41) on a sandboxed virtual drive that
// holds only the running program's own file, and terminate (0x4C). With BREAK OFF, as DOS
// starts, only the console calls look for Ctrl-C: one typed there ends the program through
// interrupt 0x23, whose DOS handler terminates it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/interrupt_handler.h"

namespace retrace {

class Machine;

// The register outcome of a DOS call: the carry flag and AX (a handle, count, position low
// word or error code) extended to 32 bits where the call returns DX:AX.
struct DosResult {
    bool carry = false;
    uint32_t value = 0;
};

class Dos {
  public:
    static constexpr uint16_t ERROR_FILE_NOT_FOUND = 2;
    static constexpr uint16_t ERROR_TOO_MANY_OPEN_FILES = 4;
    static constexpr uint16_t ERROR_ACCESS_DENIED = 5;
    static constexpr uint16_t ERROR_INVALID_HANDLE = 6;
    static constexpr uint16_t ERROR_INVALID_FUNCTION = 1;
    static constexpr size_t MAX_OPEN_FILES = 8;

    static constexpr uint8_t CTRL_C_VECTOR = 0x23;

    // How the program ended, as DOS function 0x4D reports it.
    enum class ExitType : uint8_t { NORMAL = 0, CTRL_C = 1 };

    explicit Dos(Machine& machine);

    // Puts DOS's Ctrl-C handler into vector 0x23.
    void boot();
    InterruptHandler ctrl_c_handler() const;

    // Loads a program: from now on the drive holds only its own file, under its DOS name (8.3,
    // any case); the files the program before it left open are closed and its return code is
    // forgotten.
    void load_program_file(const std::string& dos_name, std::span<const uint8_t> contents);

    // The console calls check for Ctrl-C: 0x09 before each character, 0x01 in the key it reads.
    void print_string(const char* text);  // 0x09: up to, not including, '$'
    uint8_t read_char_with_echo();        // 0x01

    DosResult open_file(const char* name, uint8_t access_mode);          // 0x3D
    DosResult seek_from_start(uint16_t handle, uint32_t offset);         // 0x42, method 0
    DosResult read_file(uint16_t handle, void* buffer, uint16_t count);  // 0x3F
    DosResult close_file(uint16_t handle);                               // 0x3E
    DosResult delete_file(const char* name);                             // 0x41

    [[noreturn]] void terminate(uint8_t return_code);  // 0x4C
    std::optional<uint8_t> return_code() const { return return_code_; }
    ExitType exit_type() const { return exit_type_; }
    bool file_exists(const std::string& dos_name) const;

  private:
    struct File {
        std::string name;  // upper case 8.3
        std::vector<uint8_t> contents;
    };
    struct Handle {
        bool open = false;
        size_t file = 0;
        uint32_t position = 0;
    };
    static std::string canonical_name(const char* name);
    std::optional<size_t> find_file(const std::string& canonical) const;
    Handle* handle(uint16_t number);
    // A Ctrl-C taken from the keyboard: "^C" and a line break on the screen, then INT 0x23.
    void ctrl_c_break();
    // DOS's own vector 0x23 handler: ends the program with return code 0.
    [[noreturn]] void ctrl_c_terminate();

    Machine& machine_;
    std::vector<File> files_;
    std::vector<Handle> handles_;
    std::optional<uint8_t> return_code_;
    ExitType exit_type_ = ExitType::NORMAL;
};

}  // namespace retrace
