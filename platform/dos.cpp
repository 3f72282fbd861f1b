#include "platform/dos.h"

#include <algorithm>
#include <cctype>

#include "platform/machine.h"

namespace retrace {
namespace {

constexpr uint16_t FIRST_FILE_HANDLE = 5;  // 0-4 are the standard devices
constexpr size_t MAX_NAME_LENGTH = 127;
constexpr uint8_t CTRL_C = 0x03;

}  // namespace

Dos::Dos(Machine& machine) : machine_(machine), handles_(MAX_OPEN_FILES) {}

void Dos::boot() {
    machine_.set_vector(CTRL_C_VECTOR, ctrl_c_handler());
}

InterruptHandler Dos::ctrl_c_handler() const {
    return InterruptHandler::of<&Dos::ctrl_c_terminate>(const_cast<Dos*>(this));
}

void Dos::load_program_file(const std::string& dos_name, std::span<const uint8_t> contents) {
    files_.assign(1, {canonical_name(dos_name.c_str()), {contents.begin(), contents.end()}});
    for (Handle& h : handles_) h.open = false;
    return_code_.reset();
    exit_type_ = ExitType::NORMAL;
}

std::string Dos::canonical_name(const char* name) {
    // The drive has one directory, the root: "C:\NAME.EXT", "\NAME.EXT" and "name.ext" are the
    // same file. A name that reaches into any other directory names nothing.
    std::string canonical;
    for (size_t i = 0; name[i] != '\0' && i < MAX_NAME_LENGTH; ++i) {
        canonical += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    }
    if (canonical.size() >= 2 && canonical[1] == ':') {
        if (canonical[0] != 'C') return {};
        canonical.erase(0, 2);
    }
    if (!canonical.empty() && canonical[0] == '\\') canonical.erase(0, 1);
    if (canonical.find_first_of("\\/:") != std::string::npos) return {};
    return canonical;
}

std::optional<size_t> Dos::find_file(const std::string& canonical) const {
    if (canonical.empty()) return std::nullopt;
    for (size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].name == canonical) return i;
    }
    return std::nullopt;
}

bool Dos::file_exists(const std::string& dos_name) const {
    return find_file(canonical_name(dos_name.c_str())).has_value();
}

Dos::Handle* Dos::handle(uint16_t number) {
    if (number < FIRST_FILE_HANDLE || size_t{number} - FIRST_FILE_HANDLE >= handles_.size()) {
        return nullptr;
    }
    Handle& h = handles_[number - FIRST_FILE_HANDLE];
    return h.open ? &h : nullptr;
}

void Dos::print_string(const char* text) {
    Bios& bios = machine_.bios();
    for (const char* next = text; *next != '$'; ++next) {
        // The console looks at the first key waiting; only a Ctrl-C is taken from the buffer.
        const auto waiting = bios.first_buffered_key();
        if (waiting && (*waiting & 0xFF) == CTRL_C) {
            bios.read_key();
            ctrl_c_break();
            next = text;  // the handler returned: the call starts again
        }
        bios.teletype(*next);
    }
}

uint8_t Dos::read_char_with_echo() {
    uint8_t character = machine_.bios().read_key() & 0xFF;
    while (character == CTRL_C) {
        ctrl_c_break();
        character = machine_.bios().read_key() & 0xFF;  // the handler returned: read again
    }
    if (character != 0) machine_.bios().teletype(static_cast<char>(character));
    return character;
}

void Dos::ctrl_c_break() {
    for (const char c : {'^', 'C', '\r', '\n'}) machine_.bios().teletype(c);
    // INT 0x23 runs with interrupts off; a handler that returns lets the call go on.
    const bool caller_flag = machine_.interrupt_flag();
    machine_.cli();
    machine_.advance(machine_.profile().interrupt_entry);
    machine_.vector(CTRL_C_VECTOR)();
    if (caller_flag) machine_.sti();
}

void Dos::ctrl_c_terminate() {
    machine_.sti();  // the parent gets the machine back with interrupts on
    exit_type_ = ExitType::CTRL_C;
    return_code_ = 0;
    throw ProgramTerminated{};
}

DosResult Dos::open_file(const char* name, uint8_t access_mode) {
    machine_.advance(machine_.profile().interrupt_entry);
    const auto file = find_file(canonical_name(name));
    if (!file) return {true, ERROR_FILE_NOT_FOUND};
    if ((access_mode & 7) != 0) return {true, ERROR_ACCESS_DENIED};  // the drive is read only
    for (size_t i = 0; i < handles_.size(); ++i) {
        if (!handles_[i].open) {
            handles_[i] = {true, *file, 0};
            return {false, static_cast<uint32_t>(FIRST_FILE_HANDLE + i)};
        }
    }
    return {true, ERROR_TOO_MANY_OPEN_FILES};
}

DosResult Dos::seek_from_start(uint16_t number, uint32_t offset) {
    machine_.advance(machine_.profile().interrupt_entry);
    Handle* h = handle(number);
    if (!h) return {true, ERROR_INVALID_HANDLE};
    h->position = offset;
    return {false, offset};
}

DosResult Dos::read_file(uint16_t number, void* buffer, uint16_t count) {
    machine_.advance(machine_.profile().interrupt_entry);
    Handle* h = handle(number);
    if (!h) return {true, ERROR_INVALID_HANDLE};
    const std::vector<uint8_t>& contents = files_[h->file].contents;
    const size_t available = h->position < contents.size() ? contents.size() - h->position : 0;
    const size_t n = std::min<size_t>(count, available);
    if (n > 0) {
        std::copy_n(contents.begin() + static_cast<std::ptrdiff_t>(h->position), n,
                    static_cast<uint8_t*>(buffer));
    }
    h->position += static_cast<uint32_t>(n);
    return {false, static_cast<uint32_t>(n)};
}

DosResult Dos::close_file(uint16_t number) {
    machine_.advance(machine_.profile().interrupt_entry);
    Handle* h = handle(number);
    if (!h) return {true, ERROR_INVALID_HANDLE};
    h->open = false;
    return {false, 0};
}

DosResult Dos::delete_file(const char* name) {
    machine_.advance(machine_.profile().interrupt_entry);
    const auto file = find_file(canonical_name(name));
    if (!file) return {true, ERROR_FILE_NOT_FOUND};
    for (const Handle& h : handles_) {
        if (h.open && h.file == *file) return {true, ERROR_ACCESS_DENIED};
    }
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(*file));
    for (Handle& h : handles_) {
        if (h.open && h.file > *file) --h.file;
    }
    return {false, 0};
}

void Dos::terminate(uint8_t return_code) {
    exit_type_ = ExitType::NORMAL;
    return_code_ = return_code;
    throw ProgramTerminated{};
}

}  // namespace retrace
