#include "host/output/ffmpeg_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace retrace {
namespace {

constexpr const char* FFMPEG = "ffmpeg";

std::runtime_error system_error(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

FfmpegProcess::FfmpegProcess(const std::vector<std::string>& arguments) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw system_error("cannot make a pipe to ffmpeg");
    // A write to a pipe whose reader has gone fails with EPIPE instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<char*> argv{const_cast<char*>(FFMPEG)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    const int error = ::posix_spawnp(&process_, FFMPEG, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        process_ = -1;
        if (error == ENOENT) {
            throw std::runtime_error(
                "--video needs ffmpeg, which is not on the program search path (Debian package "
                "ffmpeg)");
        }
        throw std::runtime_error(std::string("cannot start ffmpeg: ") + std::strerror(error));
    }
    pipe_ = ends[1];
}

FfmpegProcess::~FfmpegProcess() {
    if (pipe_ >= 0) ::close(pipe_);
    if (process_ > 0) ::waitpid(process_, nullptr, 0);
}

void FfmpegProcess::write(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(pipe_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) throw std::runtime_error("ffmpeg stopped reading the video");
            throw system_error("cannot write to ffmpeg");
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
}

void FfmpegProcess::finish() {
    if (process_ < 0) return;
    ::close(pipe_);
    pipe_ = -1;
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(process_, &status, 0)) < 0 && errno == EINTR) {
    }
    process_ = -1;
    if (waited < 0) throw system_error("cannot wait for ffmpeg");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    throw std::runtime_error(
        WIFEXITED(status) ? "ffmpeg failed with status " + std::to_string(WEXITSTATUS(status))
                          : "ffmpeg was stopped by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace retrace
