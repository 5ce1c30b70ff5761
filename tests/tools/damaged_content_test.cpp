// A sample of the damaged-content trials, as a maintainer runs the script: packaged files cut
// short, filled with garbage, emptied or given a wrong root, one at a time, with the game played
// and the checker run on each. In the sanitizer build the game is the sanitizer build too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace {

struct ScriptRun {
    int status = -1;
    std::string output;
};

ScriptRun runScript(const std::string& arguments) {
    std::string cmd = std::string(BT_SOURCE_DIR) + "/scripts/damage-content.sh " + BT_BINARY + " " + BT_ASSETS + " " +
                      arguments + " 2>&1";
    ScriptRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    int raw = pclose(p);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(DamagedContent, ASampleOfDamagedFilesNeitherCrashesNorGoesUnnamed) {
    ScriptRun run = runScript("--sample 10 --frames 120");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("variants tried; crashes 0, sanitizer reports 0, hangs 0, damaged files the checker did "
                              "not name 0"),
              std::string::npos)
        << run.output;
}

}  // namespace
