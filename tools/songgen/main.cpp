// songgen SOURCE.song OUTPUT.stm: composes a module from its song source and prints how long it
// plays before it repeats and when the order position reaches entry 2.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/songgen/generate.h"
#include "tools/songgen/song_text.h"
#include "tools/songgen/song_timing.h"

using namespace retrace::songgen;

namespace {

// Sample counts from the timeline are at the player's mix rate, not the natural sample rate.
double seconds(int64_t samples) {
    return static_cast<double>(samples) / retrace::MIX_RATE;
}

void print_summary(const std::string& output, const Song& song, size_t size) {
    // play_through walks the song to collect its rows and the sample at which it starts repeating;
    // the order position part is printed only when entry 2 is ever reached.
    const Timeline timeline = play_through(song);
    std::printf(
        "%s: %zu bytes, %zu patterns, %zu order entries, %zu rows, %.3f s before it repeats",
        output.c_str(), size, song.patterns.size(), song.order.size(), timeline.rows.size(),
        seconds(timeline.loop_sample));
    if (const auto reached = order_position_reached(timeline, 2)) {
        std::printf("; order position 2 at %.3f s", seconds(*reached));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage; read, parse and write failures all exit with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: songgen SOURCE.song OUTPUT.stm\n");
        return 2;
    }
    const std::string source_path = argv[1], output_path = argv[2];
    std::ifstream source(source_path);
    if (!source) {
        std::fprintf(stderr, "songgen: cannot read %s\n", source_path.c_str());
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(source), {}};
    try {
        const Song song = parse_song(text);
        const std::vector<uint8_t> module = generate_module(song);
        std::ofstream output(output_path, std::ios::binary);
        output.write(reinterpret_cast<const char*>(module.data()),
                     static_cast<std::streamsize>(module.size()));
        // Checked after writing: a file that failed to open leaves the stream failed too, so both
        // cases end here.
        if (!output) {
            std::fprintf(stderr, "songgen: cannot write %s\n", output_path.c_str());
            return 1;
        }
        print_summary(output_path, song, module.size());
    } catch (const SongError& error) {
        // SongError from parsing or generating is reported against the source path; the output
        // file is opened only after both succeed, so a failed run does not create it.
        std::fprintf(stderr, "%s: %s\n", source_path.c_str(), error.what());
        return 1;
    }
    return 0;
}
