// The program's command line as a user meets it: refusals with one line and the right status,
// and a short headless run of the real content.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path scratch() {
    fs::path dir = fs::path(BT_SCRATCH) / "cli";
    fs::create_directories(dir);
    return dir;
}

Outcome run(std::vector<std::string> args) {
    static int serial = 0;
    fs::path out = scratch() / ("out" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::path err = out.string() + ".err";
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
    fs::remove(out);
    fs::remove(err);
    return o;
}

int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(CommandLine, BadArgumentsExitTwoWithOneLine) {
    fs::path taps = scratch() / "bad.taps";
    std::ofstream(taps) << "1 down 10 10\n2 jump 10 10\n";
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames", "many"}, "--frames"},
        {{"--headless", "--dt"}, "--dt"},
        {{"--window", "big"}, "--window"},
        {{"--headless", "--taps", taps.string()}, taps.string() + ":2:"},
        {{"--headless", "--taps", "/nonexistent/t.taps"}, "/nonexistent/t.taps"},
        {{"--headless", "--frames", "10", "--screenshot", "11:x.png"}, "--screenshot frame 11"},
        {{"--headless", "--screenshot", "601:x.png"}, "601"},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2) << c.args[0] << " " << o.err;
        EXPECT_EQ(lines(o.err), 1) << o.err;
        EXPECT_EQ(o.err.rfind("bladetide: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
    }
}

TEST(CommandLine, ContentRootWithoutPreloadScreenExitsOne) {
    fs::path empty = scratch() / "empty-content";
    fs::create_directories(empty);
    for (const std::string& root : {std::string("/nonexistent/content"), empty.string()}) {
        Outcome o = run({"--headless", "--frames", "1", "--assets", root});
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_EQ(lines(o.err), 1) << o.err;
        EXPECT_NE(o.err.find(root), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("preload.xml"), std::string::npos) << o.err;
    }
}

TEST(CommandLine, UnusableDataDirectoryExitsOne) {
    fs::path file = scratch() / "a-file";
    std::ofstream(file) << "x";
    Outcome o = run({"--headless", "--frames", "1", "--data-dir", (file / "save").string()});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(lines(o.err), 1) << o.err;
    EXPECT_NE(o.err.find("data directory"), std::string::npos) << o.err;
}

TEST(CommandLine, HelpListsTheOptions) {
    Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("--screenshot FRAME:FILE.png"), std::string::npos) << o.out;
    EXPECT_TRUE(o.err.empty()) << o.err;
}

TEST(CommandLine, HeadlessRunOfTheBuiltContentEndsCleanly) {
    fs::path data = scratch() / "data";
    fs::remove_all(data);
    fs::path taps = scratch() / "good.taps";
    std::ofstream(taps) << "# one tap mid-screen\n30 down 375 500\n31 up 375 500\n";
    Outcome o = run({"--headless", "--frames", "60", "--seed", "3", "--data-dir", data.string(), "--taps",
                     taps.string(), "--assets", BT_ASSETS});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::is_directory(data));
}

// Width and height from a PNG's header; 0 x 0 when it is none.
std::pair<int, int> pngSize(const fs::path& p) {
    std::string bytes = slurp(p);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
               int(uint8_t(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

TEST(CommandLine, HeadlessScreenshotsAreWrittenAtTheirFrames) {
    fs::path a = scratch() / "shot-a.png", b = scratch() / "shot-b.png";
    fs::remove(a);
    fs::remove(b);
    Outcome o = run({"--headless", "--frames", "3", "--data-dir", (scratch() / "data").string(), "--screenshot",
                     "2:" + a.string(), "--screenshot", "3:" + b.string(), "--window", "300x500"});
    if (o.status == 1 && o.err.find("needs a display") != std::string::npos) GTEST_SKIP() << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(pngSize(a), std::make_pair(300, 500));
    EXPECT_EQ(pngSize(b), std::make_pair(300, 500));
}

}  // namespace
