#include "finale/archive.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/vga_ops.h"

namespace retrace {
namespace {

using namespace finale_archive;

constexpr const char* PROGRAM_FILE = "finale.exe";
constexpr const char* SCANNER_FILE = "scanner.tmp";
constexpr uint8_t READ_ONLY = 0;

// The build step stores the executable's length behind the marker; read through volatile, so
// that the compiler keeps the cell and never folds the 0 it has before the patch.
[[gnu::used]] constinit const volatile ArchiveBaseCell archive_base_cell{archive_base_marker(), 0};

uint32_t little_endian_32(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

uint32_t built_archive_base() {
    return archive_base_cell.value;
}

// The open program file, read through DOS; each byte the decoder takes flickers colour 0, after
// the CPU time of the decoding done since the byte before.
class Archive::ProgramFileInput final : public lzhuf::LzhufInput {
  public:
    ProgramFileInput(Machine& machine, uint16_t handle, uint16_t& flicker_counter,
                     const lzhuf::LzhufDecoder& decoder)
        : machine_(machine),
          handle_(handle),
          flicker_counter_(flicker_counter),
          decoder_(decoder),
          charged_(decoder.work()) {}

    uint16_t handle() const { return handle_; }

    void read(uint8_t* buffer, uint16_t count) override {
        machine_.dos().read_file(handle_, buffer, count);
    }

    // Colour 0 flashes in a red that changes with every byte, then goes back to black: after
    // the time of the byte's bits and of the symbols decoded since the byte before.
    void loading_flicker() override {
        machine_.cpu_cycles(8 * machine_.profile().lzhuf_bit_cycles);
        charge_work();
        ++flicker_counter_;
        const std::array<uint8_t, 3> flash{static_cast<uint8_t>(flicker_counter_ & 0xFF), 0, 0};
        const std::array<uint8_t, 3> black{0, 0, 0};
        load_dac(machine_, 0, flash);
        load_dac(machine_, 0, black);
    }

    // The time of the symbols, match bytes and rebuilds counted since the last charge; once
    // more after the stream, for its last symbols, whose bits were in the buffer already.
    void charge_work() {
        const MachineProfile& profile = machine_.profile();
        const lzhuf::DecodingWork work = decoder_.work();
        const uint64_t cycles =
            (work.symbols - charged_.symbols) * profile.lzhuf_symbol_cycles +
            (work.match_bytes - charged_.match_bytes) * profile.lzhuf_match_byte_cycles +
            (work.rebuilds - charged_.rebuilds) * profile.lzhuf_rebuild_cycles;
        charged_ = work;
        machine_.cpu_cycles(static_cast<uint32_t>(cycles));
    }

  private:
    Machine& machine_;
    const uint16_t handle_;
    uint16_t& flicker_counter_;
    const lzhuf::LzhufDecoder& decoder_;
    lzhuf::DecodingWork charged_;
};

Archive::Archive(Machine& machine) : Archive(machine, built_archive_base()) {}

Archive::Archive(Machine& machine, uint32_t archive_base)
    : machine_(machine), archive_base_(archive_base) {}

void Archive::extract_member(uint16_t index, std::span<uint8_t> destination) {
    Dos& dos = machine_.dos();
    // Without its program file there is nothing to unpack: stop with one clear line, which the
    // host turns into status 1.
    const DosResult opened = dos.open_file(PROGRAM_FILE, READ_ONLY);
    if (opened.carry) {
        throw std::runtime_error(std::string("cannot open its program file ") + PROGRAM_FILE +
                                 " in the current directory");
    }
    ProgramFileInput file(machine_, static_cast<uint16_t>(opened.value), flicker_counter, decoder_);

    // Reads past the end of the file leave the zeros in place.
    std::array<uint8_t, 8> entry{};
    dos.seek_from_start(file.handle(), archive_base_ +
                                           static_cast<uint32_t>(ARCHIVE_ENTRY_SIZE * index) +
                                           static_cast<uint32_t>(ENTRY_OFFSET_FIELD));
    dos.read_file(file.handle(), entry.data(), entry.size());
    dos.seek_from_start(file.handle(), archive_base_ + little_endian_32(entry.data()));
    decode_member(file, destination);
    dos.close_file(file.handle());
    dos.delete_file(SCANNER_FILE);
}

void Archive::decode_member(ProgramFileInput& file, std::span<uint8_t> destination) {
    decoder_.set_output(destination);
    decoder_.set_input(file);
    std::array<uint8_t, MEMBER_HEADER_SIZE> header{};
    file.read(header.data(), header.size());
    if (std::equal(ARCHIVE_MAGIC.begin(), ARCHIVE_MAGIC.end(), header.begin())) {
        decoder_.decode_stream();
        file.charge_work();
    }
    decoder_.reset_decoder();
}

}  // namespace retrace
