// Runs the stmplay executable as a shell would, capturing its exit status and both outputs;
// standard output goes to a file or, as on a user's terminal, to a pseudo-terminal.
#pragma once

#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace retrace::testing {

struct StmPlayRun {
    int status;  // the exit status, or minus the signal that ended the process
    std::string out;
    std::string errors;
};

inline std::string read_all(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    return text;
}

enum class Output {
    FILE,
    TERMINAL,
    TERMINAL_THEN_CTRL_C,  // the user presses Ctrl-C once the program has written something
    NARROW_TERMINAL,       // a terminal 40 columns wide
};

// Everything written to the terminal whose controlling side is `master`, until it is closed;
// with a `ctrl_c_to` process, SIGINT goes to it after the first output.
inline std::string read_terminal(int master, pid_t ctrl_c_to) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(master, buffer, sizeof buffer)) > 0) {
        text.append(buffer, got);
        if (ctrl_c_to > 0) {
            ::kill(ctrl_c_to, SIGINT);
            ctrl_c_to = 0;
        }
    }
    return text;
}

// `environment` is added to this process's environment, replacing variables of the same name.
inline StmPlayRun run_stmplay(const std::vector<std::string>& args,
                              const std::map<std::string, std::string>& environment = {},
                              Output output = Output::FILE) {
    std::vector<std::string> words{STMPLAY_EXECUTABLE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        if (!environment.contains(text.substr(0, text.find('=')))) variables.push_back(text);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    int master = -1, terminal = -1;
    winsize narrow{};
    narrow.ws_row = 25;
    narrow.ws_col = 40;
    if (output != Output::FILE) {
        ::openpty(&master, &terminal, nullptr, nullptr,
                  output == Output::NARROW_TERMINAL ? &narrow : nullptr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, terminal >= 0 ? terminal : fileno(out),
                                     STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);
    pid_t pid = 0;
    const bool spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    std::string terminal_text;
    if (master >= 0) {
        ::close(terminal);  // the child's copy is the last: reading ends when it exits
        terminal_text =
            read_terminal(master, output == Output::TERMINAL_THEN_CTRL_C && spawned ? pid : 0);
        ::close(master);
    }
    int wait_status = 0;
    const bool started = spawned && waitpid(pid, &wait_status, 0) == pid;

    StmPlayRun run{-1, master >= 0 ? terminal_text : read_all(out), read_all(errors)};
    if (started) {
        run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -WTERMSIG(wait_status);
    } else {
        run.errors = "could not start " + words[0];
    }
    std::fclose(out);
    std::fclose(errors);
    return run;
}

}  // namespace retrace::testing
