#include "player/stmplay/play_session.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "host/output/recorder.h"
#include "host/run/ctrl_c.h"
#include "player/stmplay/render_front_end.h"
#include "player/stmplay/row_watch.h"
#include "player/stmplay/speaker_front_end.h"
#include "player/stmplay/stm_header.h"
#include "player/stmplay/stmplay_program.h"

namespace retrace {
namespace {

MachineConfig machine_config(const StmPlayOptions& options) {
    MachineConfig config;
    config.sound = options.sound;
    return config;
}

// The virtual PC with the program loaded and its rows watched.
struct Session {
    Session(const StmPlayOptions& options, std::span<const uint8_t> module,
            RowWatch::AfterLoop after_loop)
        : machine(machine_config(options)),
          program(machine, module),
          rows(program.player(), options.rows ? stdout : nullptr, after_loop) {}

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

    // One pass of the song lists no row beyond it.
    Session session(options, module,
                    options.duration ? RowWatch::AfterLoop::GO_ON : RowWatch::AfterLoop::IGNORE);
    RenderFrontEnd front_end(session.machine, recorder, session.rows, options.duration);
    session.run(front_end);
    recorder.finish(session.machine);
}

void play_aloud(const StmPlayOptions& options, std::span<const uint8_t> module) {
    std::unique_ptr<AudioOutput> audio = AudioOutput::open();
    if (!audio) {
        throw std::runtime_error("no audio device to play on (--wav FILE renders to a file)");
    }
    const CtrlCCatcher ctrl_c;  // after the audio system has set up its own signal handling

    Session session(options, module, RowWatch::AfterLoop::GO_ON);
    // The rows, when listed, take the terminal; otherwise a status line does.
    std::optional<StatusLine> status;
    if (!options.rows && ::isatty(STDOUT_FILENO)) status.emplace(stdout, song_title(module));
    SpeakerFrontEnd front_end(session.machine, std::move(audio), session.rows,
                              status ? &*status : nullptr, options.duration);
    session.run(front_end);
}

}  // namespace retrace
