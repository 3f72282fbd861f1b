// Runs host_main in the test process as a shell would run a program, capturing its status and
// what it printed on standard error; reads fields back from the JSON report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/run/host_main.h"

namespace retrace::testing {

struct HostRun {
    int status;
    std::string errors;  // standard error
};

inline HostRun run_host(const ProgramInfo& program, const std::vector<std::string>& args) {
    std::vector<std::string> words{program.name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    const int status = host_main(program, static_cast<int>(words.size()), argv.data());
    return {status, ::testing::internal::GetCapturedStderr()};
}

// The value of one field of a report, as written: "\"terminated\"", "3", "true".
inline std::string report_field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const size_t start = json.find(key);
    if (start == std::string::npos) return "<missing>";
    const size_t value = start + key.size();
    const size_t end = json.find('\n', value);
    std::string text = json.substr(value, end - value);
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

}  // namespace retrace::testing
