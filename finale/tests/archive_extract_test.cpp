// extract_member on the virtual PC: a program file of a stand-in executable and an archive of
// the real assets, read through DOS at a given archive base.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "finale/archive.h"
#include "finale/lzhuf_memory_input.h"
#include "host/tests/test_files.h"
#include "tools/lzhuf/archive_builder.h"

namespace retrace {
namespace {

using namespace finale_archive;

constexpr uint32_t EXECUTABLE_SIZE = 5239;
constexpr uint8_t UNTOUCHED = 0xA5;

std::vector<uint8_t> asset(const char* name) {
    return testing::read_bytes(std::string(RETRACE_ASSETS_DIR) + "/" + name);
}

class ArchiveExtract : public ::testing::Test {
  protected:
    ArchiveExtract()
        : members_{asset("player_tables.bin"), asset("finale/theend.bin"), asset("finale.stm"),
                   asset("finale/theend_palette.bin")},
          archive_(build_archive({members_[0], members_[1], members_[2], members_[3]})) {}

    // The stand-in executable, then the archive as `change` leaves it.
    template <class Change>
    std::vector<uint8_t> program_file(Change change) const {
        std::vector<uint8_t> archive = archive_;
        change(archive);
        std::vector<uint8_t> file;
        file.reserve(EXECUTABLE_SIZE + archive.size());  // also quiets a false overread warning
        file.assign(EXECUTABLE_SIZE, 0x90);
        file.insert(file.end(), archive.begin(), archive.end());
        return file;
    }
    std::vector<uint8_t> program_file() const {
        return program_file([](std::vector<uint8_t>&) {});
    }

    uint32_t member_offset(uint16_t index) const {
        return testing::le32(archive_, ARCHIVE_ENTRY_SIZE * index + ENTRY_OFFSET_FIELD);
    }

    // Each member into a buffer of its size with guard bytes behind, in the order given.
    std::vector<std::vector<uint8_t>> extract(const std::vector<uint8_t>& file,
                                              std::initializer_list<uint16_t> order) {
        auto machine = std::make_unique<Machine>(
            MachineConfig{.program_dos_name = "FINALE.EXE", .program_file = file});
        Archive archive(*machine, EXECUTABLE_SIZE);
        std::vector<std::vector<uint8_t>> buffers;
        for (const std::vector<uint8_t>& member : members_) {
            buffers.emplace_back(member.size() + 64, UNTOUCHED);
        }
        for (uint16_t index : order) {
            archive.extract_member(index, std::span(buffers[index]).first(members_[index].size()));
        }
        flicker_counter_ = archive.flicker_counter;
        dac_entry_0_ = {machine->vga().dac()[0], machine->vga().dac()[1], machine->vga().dac()[2]};
        return buffers;
    }

    // The member's bytes followed by untouched guard bytes.
    std::vector<uint8_t> extracted(uint16_t index) const {
        std::vector<uint8_t> bytes = members_[index];
        bytes.resize(bytes.size() + 64, UNTOUCHED);
        return bytes;
    }
    std::vector<uint8_t> untouched(uint16_t index) const {
        return std::vector<uint8_t>(members_[index].size() + 64, UNTOUCHED);
    }

    std::array<std::vector<uint8_t>, MEMBER_COUNT> members_;
    std::vector<uint8_t> archive_;
    uint16_t flicker_counter_ = 0;
    std::array<uint8_t, 3> dac_entry_0_{};
};

TEST_F(ArchiveExtract, MembersLandInTheirDestinationsAndAMemberNotAskedForStaysUntouched) {
    const auto buffers = extract(program_file(), {MEMBER_TABLES, MEMBER_PICTURE, MEMBER_PALETTE});
    EXPECT_EQ(buffers[MEMBER_TABLES], extracted(MEMBER_TABLES));
    // 320000 bytes in one run, across four 64 KB boundaries.
    EXPECT_EQ(buffers[MEMBER_PICTURE], extracted(MEMBER_PICTURE));
    EXPECT_EQ(buffers[MEMBER_MODULE], untouched(MEMBER_MODULE));
    EXPECT_EQ(buffers[MEMBER_PALETTE], extracted(MEMBER_PALETTE));
    EXPECT_EQ(extract(program_file(), {MEMBER_MODULE})[MEMBER_MODULE], extracted(MEMBER_MODULE));
}

TEST_F(ArchiveExtract, FlickersOncePerCodedByteTakenAndLeavesColourZeroBlack) {
    extract(program_file(), {MEMBER_PALETTE});
    // The same stream on the host: the count of bytes the decoder takes, look-ahead included.
    const std::vector<uint8_t> file = program_file();
    const auto stream = std::span(file).subspan(EXECUTABLE_SIZE + member_offset(MEMBER_PALETTE) +
                                                MEMBER_HEADER_SIZE);
    lzhuf::MemoryInput input(stream);
    std::vector<uint8_t> palette(members_[MEMBER_PALETTE].size());
    const auto decoder = std::make_unique<lzhuf::LzhufDecoder>();
    decoder->set_input(input);
    decoder->set_output(palette);
    decoder->decode_stream();
    EXPECT_EQ(flicker_counter_, decoder->bytes_taken());
    EXPECT_GT(flicker_counter_, 0);
    EXPECT_EQ(dac_entry_0_, (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(ArchiveExtract, MemberWithoutTheMagicIsSkippedAndTheNextOneDecodes) {
    const auto buffers = extract(program_file([&](std::vector<uint8_t>& archive) {
                                     archive[member_offset(MEMBER_PICTURE) + 3] ^= 0x20;
                                 }),
                                 {MEMBER_PICTURE, MEMBER_MODULE});
    EXPECT_EQ(buffers[MEMBER_PICTURE], untouched(MEMBER_PICTURE));
    EXPECT_EQ(buffers[MEMBER_MODULE], extracted(MEMBER_MODULE));
}

TEST_F(ArchiveExtract, EntryPointingAtZerosIsSkipped) {
    const auto buffers = extract(program_file([&](std::vector<uint8_t>& archive) {
                                     archive.resize(archive.size() + 200, 0);
                                     const auto zeros = static_cast<uint32_t>(archive.size() - 200);
                                     for (int i = 0; i < 4; ++i) {
                                         archive[ENTRY_OFFSET_FIELD + i] =
                                             static_cast<uint8_t>(zeros >> (8 * i));
                                     }
                                 }),
                                 {MEMBER_TABLES, MEMBER_PALETTE});
    EXPECT_EQ(buffers[MEMBER_TABLES], untouched(MEMBER_TABLES));
    EXPECT_EQ(buffers[MEMBER_PALETTE], extracted(MEMBER_PALETTE));
}

TEST_F(ArchiveExtract, HeaderBytesAfterTheMagicPlayNoPart) {
    const auto buffers = extract(program_file([&](std::vector<uint8_t>& archive) {
                                     const size_t header = member_offset(MEMBER_PALETTE);
                                     std::fill_n(archive.begin() + header + ARCHIVE_MAGIC.size(),
                                                 MEMBER_HEADER_SIZE - ARCHIVE_MAGIC.size(), 0xFF);
                                 }),
                                 {MEMBER_PALETTE});
    EXPECT_EQ(buffers[MEMBER_PALETTE], extracted(MEMBER_PALETTE));
}

TEST_F(ArchiveExtract, ShortFileReadsAsZerosAndStillStopsAtTheSize) {
    std::vector<uint8_t> file = program_file();
    const size_t palette_stream =
        archive_.size() - member_offset(MEMBER_PALETTE) - MEMBER_HEADER_SIZE;
    file.erase(file.end() - static_cast<std::ptrdiff_t>(palette_stream / 2), file.end());
    const auto buffers = extract(file, {MEMBER_PALETTE});
    const std::vector<uint8_t> expected = extracted(MEMBER_PALETTE);
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.begin() + 16, buffers[MEMBER_PALETTE].begin()));
    EXPECT_NE(buffers[MEMBER_PALETTE], expected);
    EXPECT_TRUE(
        std::equal(expected.end() - 64, expected.end(), buffers[MEMBER_PALETTE].end() - 64));
}

// Each flicker comes after the cycles of the work done since the byte before, at the profile's
// figures: over a member, the machine's time grows by the cycles of its coded bits, symbols,
// match bytes and rebuilds. 60000 bytes of noise over 40 values give some 60000 symbols, which
// make the tree rebuild, and a few short matches.
TEST(ArchiveDecodingTime, ChargesTheProfilesCyclesForTheWorkOfAMember) {
    std::vector<uint8_t> noise(60000);
    uint32_t state = 1;
    for (uint8_t& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>((state >> 16) % 40);
    }
    const std::vector<uint8_t> empty;
    std::vector<uint8_t> file(EXECUTABLE_SIZE, 0x90);
    const std::vector<uint8_t> archive = build_archive({empty, noise, empty, empty});
    file.insert(file.end(), archive.begin(), archive.end());

    // The member on the host: the work the machine charges.
    const std::span<const uint8_t> stream = std::span<const uint8_t>(file).subspan(
        EXECUTABLE_SIZE +
        testing::le32(archive, ARCHIVE_ENTRY_SIZE * MEMBER_PICTURE + ENTRY_OFFSET_FIELD) +
        MEMBER_HEADER_SIZE);
    lzhuf::MemoryInput input(stream);
    std::vector<uint8_t> decoded(noise.size());
    const auto decoder = std::make_unique<lzhuf::LzhufDecoder>();
    decoder->set_input(input);
    decoder->set_output(decoded);
    decoder->decode_stream();
    const lzhuf::DecodingWork work = decoder->work();
    ASSERT_GT(work.rebuilds, 0u);
    ASSERT_GT(work.match_bytes, 0u);

    // The same extraction with the decoding's figures and without: the difference is theirs.
    const auto extraction_ticks = [&file](const MachineProfile& profile) {
        Machine machine(
            {.profile = profile, .program_dos_name = "FINALE.EXE", .program_file = file});
        Archive archive(machine, EXECUTABLE_SIZE);
        std::vector<uint8_t> destination(60000);
        machine.cli();  // the BIOS clock's interrupts would fall differently in the two runs
        const Tick start = machine.now();
        archive.extract_member(MEMBER_PICTURE, destination);
        return machine.now() - start;
    };
    const MachineProfile profile;
    MachineProfile free_decoding = profile;
    free_decoding.lzhuf_bit_cycles = 0;
    free_decoding.lzhuf_symbol_cycles = 0;
    free_decoding.lzhuf_match_byte_cycles = 0;
    free_decoding.lzhuf_rebuild_cycles = 0;
    const uint64_t cycles = decoder->bytes_taken() * 8 * profile.lzhuf_bit_cycles +
                            work.symbols * profile.lzhuf_symbol_cycles +
                            work.match_bytes * profile.lzhuf_match_byte_cycles +
                            work.rebuilds * profile.lzhuf_rebuild_cycles;
    const Tick charged = extraction_ticks(profile) - extraction_ticks(free_decoding);
    // Each charge carries its fraction of a tick on to the next.
    EXPECT_NEAR(static_cast<double>(charged),
                static_cast<double>(cycles * MASTER_HZ / profile.cpu_hz), 1.0);
}

TEST(ArchiveWithoutProgramFile, StopsWithOneLine) {
    Machine machine({.program_dos_name = "FINALE2.EXE", .program_file = {}});
    Archive archive(machine, EXECUTABLE_SIZE);
    std::vector<uint8_t> destination(16, UNTOUCHED);
    try {
        archive.extract_member(MEMBER_TABLES, destination);
        ADD_FAILURE() << "extracted without a program file";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "cannot open its program file finale.exe in the current directory");
    }
    EXPECT_EQ(destination, std::vector<uint8_t>(16, UNTOUCHED));
}

}  // namespace
}  // namespace retrace
