// --host-log as the program meets it: the file is made at start-up, and a file that cannot be
// written stops the run with one line before anything else happens.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Exit status and standard error of the program with these arguments.
int runProgram(const std::string& args, std::string& err) {
    fs::path dir = fs::path(BT_SCRATCH) / "host_log_cli";
    fs::create_directories(dir);
    fs::path errFile = dir / "stderr.txt";
    std::string command = std::string("'") + BT_BINARY + "' --headless --frames 3 --data-dir '" +
                          (dir / "data").string() + "' " + args + " 2>'" + errFile.string() + "' >/dev/null";
    int status = std::system(command.c_str());
    err.clear();
    if (std::FILE* f = std::fopen(errFile.c_str(), "r")) {
        for (int c; (c = std::fgetc(f)) != EOF;) err += char(c);
        std::fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostLogOption, MadeAtStartOrRefusedWithOneLine) {
    fs::path log = fs::path(BT_SCRATCH) / "host_log_cli" / "calls.jsonl";
    fs::remove(log);
    std::string err;
    EXPECT_EQ(runProgram("--host-log '" + log.string() + "'", err), 0) << err;
    EXPECT_TRUE(fs::exists(log));

    fs::path nowhere = fs::path(BT_SCRATCH) / "host_log_cli" / "no such dir" / "calls.jsonl";
    EXPECT_EQ(runProgram("--host-log '" + nowhere.string() + "'", err), 1);
    EXPECT_EQ(err.rfind("bladetide: cannot write host log ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

}  // namespace
