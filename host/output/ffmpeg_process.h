// An ffmpeg process that reads a stream from our pipe and writes a file, started without a shell:
// its arguments, the output file's name among them, go to it as they are.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace retrace {

class FfmpegProcess {
  public:
    // Starts `ffmpeg` (found on the program search path) with `arguments`, its standard input
    // reading our pipe. Throws std::runtime_error, in one line, when it cannot be started.
    explicit FfmpegProcess(const std::vector<std::string>& arguments);
    // Closes the pipe and waits for the process, whatever it has made of the stream.
    ~FfmpegProcess();
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;

    // Throws std::runtime_error when ffmpeg no longer reads.
    void write(std::span<const uint8_t> bytes);
    // Ends the stream and waits for ffmpeg to complete the file. Throws std::runtime_error when
    // it failed.
    void finish();

  private:
    int pipe_ = -1;
    pid_t process_ = -1;
};

}  // namespace retrace
