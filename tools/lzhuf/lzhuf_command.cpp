#include "tools/lzhuf/lzhuf_command.h"

#include <charconv>
#include <exception>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/run/error_line.h"
#include "host/run/runner.h"
#include "host/run/usage_error.h"
#include "tools/lzhuf/archive_reader.h"
#include "tools/lzhuf/host_files.h"
#include "tools/lzhuf/lzhuf_encoder.h"
#include "tools/lzhuf/stream_decode.h"

namespace retrace::lzhuf {

const char* const LZHUF_USAGE =
    "usage: lzhuf COMMAND ARGUMENTS\n"
    "Packs and unpacks LZHUF streams (4-byte size, then the coded bits) and reads the\n"
    "archive of a built finale program.\n"
    "  lzhuf encode IN OUT              pack the file IN into the stream OUT\n"
    "  lzhuf decode IN OUT              unpack the stream IN into the file OUT\n"
    "  lzhuf list FINALE                index, name, offset, length and decoded size\n"
    "                                   of each member\n"
    "  lzhuf extract FINALE INDEX OUT   unpack member INDEX (0-3) into the file OUT\n"
    "  lzhuf --help | --version\n"
    "-- ends the options: the words after it are names, even when they begin with\n"
    "'-'. A member whose directory entry leads to no archive magic is listed as bad\n"
    "and skipped, as finale skips it.\n"
    "Exit status: 0 done, 1 a file cannot be read or written or holds a bad or\n"
    "truncated stream or archive (one line on standard error), 2 a usage error.\n";

namespace {

constexpr const char* PROGRAM = "lzhuf";
constexpr const char* VERSION = "lzhuf 1.0\n";

struct Command {
    std::string_view name;
    size_t arguments;
};

constexpr Command COMMANDS[] = {{"encode", 2}, {"decode", 2}, {"list", 1}, {"extract", 3}};

uint16_t member_index(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() ||
        value >= finale_archive::MEMBER_COUNT) {
        throw UsageError("member index must be 0 to 3, not '" + std::string(text) + "'");
    }
    return static_cast<uint16_t>(value);
}

void list_members(const std::string& path, std::ostream& out) {
    const std::vector<uint8_t> file = read_host_file(path);
    const finale_archive::ArchiveReader archive(file);
    out << "index name offset length decoded\n";
    for (size_t index = 0; index < archive.members().size(); ++index) {
        const finale_archive::MemberInfo& member = archive.members()[index];
        out << index << ' ' << member.name << ' ' << member.offset << ' ' << member.length << ' ';
        if (member.bad.empty()) {
            out << member.decoded_size << '\n';
        } else {
            out << "bad: " << member.bad << ", skipped\n";
        }
    }
}

struct CommandLine {
    const Command& command;
    std::vector<const char*> words;  // the command's name, then its arguments
};

// Checks the command line: the command and its number of arguments. "--" ends the options, so
// that a file name may begin with '-'.
CommandLine parse_command(std::span<const char* const> args) {
    std::vector<const char*> words;
    bool options_ended = false;
    for (const char* arg : args) {
        const std::string_view text(arg);
        if (!options_ended && text == "--") {
            options_ended = true;
        } else if (!options_ended && text.starts_with("-")) {
            throw UsageError("unknown option '" + std::string(text) + "'");
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) throw UsageError("no command given (lzhuf --help lists them)");
    for (const Command& command : COMMANDS) {
        if (command.name != words[0]) continue;
        if (words.size() - 1 != command.arguments) {
            throw UsageError(std::string(command.name) + " takes " +
                             std::to_string(command.arguments) + " argument(s), not " +
                             std::to_string(words.size() - 1));
        }
        return {command, std::move(words)};
    }
    throw UsageError("unknown command '" + std::string(words[0]) + "' (lzhuf --help lists them)");
}

}  // namespace

int run_lzhuf_command(std::span<const char* const> all_args, std::ostream& out) {
    if (all_args.size() == 1 &&
        (std::string_view(all_args[0]) == "--help" || std::string_view(all_args[0]) == "-h")) {
        out << LZHUF_USAGE;
        return EXIT_STATUS_OK;
    }
    if (all_args.size() == 1 && std::string_view(all_args[0]) == "--version") {
        out << VERSION;
        return EXIT_STATUS_OK;
    }
    try {
        const CommandLine line = parse_command(all_args);
        const Command& command = line.command;
        const std::span<const char* const> args = line.words;
        if (command.name == "encode") {
            write_host_file(args[2], encode_lzhuf(read_host_file(args[1])));
        } else if (command.name == "decode") {
            write_host_file(args[2], decode_lzhuf(read_host_file(args[1])));
        } else if (command.name == "list") {
            list_members(args[1], out);
        } else {
            const uint16_t index = member_index(args[2]);
            const std::vector<uint8_t> file = read_host_file(args[1]);
            write_host_file(args[3], finale_archive::ArchiveReader(file).extract(index));
        }
    } catch (const UsageError& error) {
        print_error_line(PROGRAM, error.what());
        return EXIT_STATUS_USAGE;
    } catch (const std::exception& error) {
        print_error_line(PROGRAM, error.what());
        return EXIT_STATUS_ERROR;
    }
    return EXIT_STATUS_OK;
}

}  // namespace retrace::lzhuf
