#pragma once
// The built program run as a user runs it, with its output and errors caught in files and read
// back. The files are this process's own: test cases run as parallel processes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace runprogram {

struct Outcome {
    int status = -1;  // the exit code, or 128 + the signal that ended it; -1 when it did not start
    std::string out, err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// BT_SCRATCH/<name>, made when missing.
inline std::filesystem::path scratchFolder(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(BT_SCRATCH) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// BT_BINARY with these arguments, its output caught in files under `dir` that are gone afterwards.
inline Outcome runProgram(std::vector<std::string> args, const std::filesystem::path& dir) {
    static int serial = 0;
    std::filesystem::path out = dir / ("out" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    std::filesystem::path err = out.string() + ".err";
    args.insert(args.begin(), BT_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome o;
    if (posix_spawn(&pid, BT_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        waitpid(pid, &raw, 0);
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    posix_spawn_file_actions_destroy(&actions);
    o.out = slurp(out);
    o.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return o;
}

// The leak checker's own thread can crash at exit when the system's threads (the GL driver's) end
// under it: a fault of the tool under load, not of the program, and a second run settles it.
inline bool leakCheckerFailed(const Outcome& o) {
    return o.status != 0 && o.err.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
}

}  // namespace runprogram
