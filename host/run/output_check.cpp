#include "host/run/output_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace retrace {
namespace {

namespace fs = std::filesystem;

void check_file(const char* option, const std::string& path) {
    std::error_code ignored;
    const bool existed = fs::exists(path, ignored);
    // Appending opens an existing file for writing without changing it, and fails on a directory.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        throw std::runtime_error(std::string(option) + ": cannot write '" + path +
                                 "': " + std::strerror(errno));
    }
    std::fclose(file);
    if (!existed) fs::remove(path, ignored);
}

void check_directory(const char* option, const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (!error && !fs::is_directory(path, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error && ::access(path.c_str(), W_OK) != 0)
        error = std::error_code(errno, std::generic_category());
    if (error) {
        throw std::runtime_error(std::string(option) + ": cannot write into '" + path +
                                 "': " + error.message());
    }
}

}  // namespace

void check_outputs_writable(const HostOptions& options) {
    if (!options.report_path.empty()) check_file("--report", options.report_path);
    if (!options.save_keys_path.empty()) check_file("--save-keys", options.save_keys_path);
    if (!options.wav_path.empty()) check_file("--wav", options.wav_path);
    if (!options.video_path.empty()) check_file("--video", options.video_path);
    for (const ShotRequest& shot : options.shots) check_file("--shot", shot.path);
    if (!options.frames_dir.empty()) check_directory("--frames", options.frames_dir);
}

}  // namespace retrace
