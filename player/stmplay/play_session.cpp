#include "player/stmplay/play_session.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/host/ctrl_c.h"
#include "platform/host/headless_front_end.h"
#include "platform/host/recorder.h"
#include "player/stmplay/row_watch.h"
#include "player/stmplay/speaker_front_end.h"
#include "player/stmplay/stmplay_program.h"
#include "player/stmplay/stop_key.h"

namespace retrace {
namespace {

MachineConfig machine_config(const StmPlayOptions& options) {
    MachineConfig config;
    config.sound = options.sound;
    return config;
}

// The virtual PC with the program loaded and its rows watched.
struct Session {
    Session(const StmPlayOptions& options, std::span<const uint8_t> module)
        : machine(machine_config(options)),
          program(machine, module),
          rows(program.player(), options.rows ? stdout : nullptr) {}

    void run(FrontEnd& front_end) {
        machine.set_observer(&front_end);
        try {
            program.run();
        } catch (const ProgramTerminated&) {
        }
        machine.set_observer(nullptr);
        front_end.finish();
    }

    Machine machine;
    StmPlayProgram program;
    RowWatch rows;
};

}  // namespace

void render_to_wav(const StmPlayOptions& options, std::span<const uint8_t> module) {
    HostOptions outputs;
    outputs.wav_path = options.wav_path;
    Recorder recorder(outputs);

    Session session(options, module);
    HeadlessFrontEnd front_end(session.machine, recorder, stop_key_at(options.wav_duration()));
    session.run(front_end);
    recorder.finish(session.machine);
}

void play_aloud(const StmPlayOptions& options, std::span<const uint8_t> module) {
    std::unique_ptr<AudioOutput> audio = AudioOutput::open();
    if (!audio) {
        throw std::runtime_error("no audio device to play on (--wav FILE renders to a file)");
    }
    const CtrlCCatcher ctrl_c;  // after the audio system has set up its own signal handling

    Session session(options, module);
    // The rows, when listed, take the terminal; otherwise a status line does.
    std::optional<StatusLine> status;
    if (!options.rows && ::isatty(STDOUT_FILENO)) status.emplace(stdout);
    SpeakerFrontEnd front_end(session.machine, std::move(audio), session.rows,
                              status ? &*status : nullptr, options.duration);
    session.run(front_end);
}

}  // namespace retrace
