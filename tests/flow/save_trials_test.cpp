// Kill during save: the real game, headless, toggles a settings switch every few frames (each
// toggle saves) and is killed with SIGKILL at a random moment, alone or with a second copy saving
// into the same data directory. After every kill the save must be whole: present once one was
// written, well formed, with every element and attribute of the packaged layout, its coins never
// going back, and the next launch (the next trial) must take it as it is rather than set it aside.
//
// BT_SAVE_TRIALS sets the number of trials (bench/save_trials.sh runs 1,000).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#if defined(BT_SANITIZED)
constexpr int kDefaultTrials = 100;  // a sanitizer build runs the game several times slower
#else
constexpr int kDefaultTrials = 300;
#endif
constexpr int kChains = 4;       // data directories played in parallel, each trial loading the last
constexpr int kTwoCopiesIn = 4;  // one trial in this many runs two copies at once
constexpr int kFrames = 400;

const char* const kSaveName = "datag.xml";

int trialCount() {
    const char* n = std::getenv("BT_SAVE_TRIALS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : kDefaultTrials;
}

// Open the settings, then flip the three switches in turn, one save each, until the run ends.
std::string togglingTaps() {
    const int switchY[] = {740, 870, 1000};  // vibration, sound, music
    std::string taps = "10 down 245 365\n12 up 245 365\n";
    int k = 0;
    for (int frame = 60; frame + 1 < kFrames; frame += 3, ++k) {
        std::string at = " 375 " + std::to_string(switchY[k % 3]) + "\n";
        taps += std::to_string(frame) + " down" + at + std::to_string(frame + 1) + " up" + at;
    }
    return taps;
}

// The games' environment: this one's, with the leak checker of a sanitizer build off. Leaks are
// the soak's to find; here a copy that ends by itself must end with 0, and the leak checker's own
// thread now and then crashes at the exit of a loaded machine's process, which would read as the
// game failing.
char** childEnvironment() {
    // Made once, before any trial's thread asks (static initialisation is thread-safe).
    static std::vector<std::string> owned = [] {
        std::vector<std::string> out;
        std::string asan = "ASAN_OPTIONS=detect_leaks=0";
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
                asan = entry + ":detect_leaks=0";
            else
                out.push_back(entry);
        }
        out.push_back(asan);
        return out;
    }();
    static std::vector<char*> env = [] {
        std::vector<char*> out;
        for (std::string& entry : owned) out.push_back(entry.data());
        out.push_back(nullptr);
        return out;
    }();
    return env.data();
}

pid_t startGame(const fs::path& dataDir, const fs::path& taps) {
    std::vector<std::string> args = {BT_BINARY, "--headless", "--data-dir", dataDir.string()};
    for (std::string a : {std::string("--frames"), std::to_string(kFrames), std::string("--taps"), taps.string()})
        args.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, BT_BINARY, &actions, nullptr, argv.data(), childEnvironment()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code, or 128 + the signal.
int reap(pid_t pid) {
    int raw = 0;
    if (waitpid(pid, &raw, 0) != pid) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// What one trial left in the data directory, judged against the chain's last good save.
struct Chain {
    fs::path dir;
    bool hadSave = false;
    long gold = 0;
};

struct Tally {
    std::mutex lock;
    int trials = 0, twoCopies = 0, killedInsideWrite = 0, lost = 0;
    std::vector<std::string> problems;
};

std::string checkSave(Chain& chain, const pugi::xml_document& packaged, int& temporaries) {
    // Temporaries left by a killed writer and saves the game set aside are counted and cleared, so
    // each trial is judged on what it left itself.
    temporaries = 0;
    bool present = false;
    std::string setAside;
    for (const fs::directory_entry& e : fs::directory_iterator(chain.dir)) {
        std::string name = e.path().filename().string();
        if (name == kSaveName) {
            present = true;
            continue;
        }
        if (name.rfind(std::string(kSaveName) + ".tmp-", 0) == 0)
            ++temporaries;
        else if (name.rfind(kSaveName, 0) == 0)
            setAside = name;
        fs::remove(e.path());
    }
    if (!setAside.empty()) return "the game set the save aside as " + setAside;
    if (!present) return chain.hadSave ? "the save is gone" : "";
    fs::path save = chain.dir / kSaveName;
    if (fs::file_size(save) == 0) return "the save is empty";
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(save.c_str());
    if (!parsed) return std::string("the save does not parse: ") + parsed.description();
    pugi::xml_node main = doc.child("main");
    if (!main) return "the save has no <main>";
    for (pugi::xml_node want : packaged.child("main").children()) {
        if (want.type() != pugi::node_element) continue;
        pugi::xml_node got = main.child(want.name());
        if (!got) return std::string("the save lacks <") + want.name() + ">";
        for (pugi::xml_attribute a : want.attributes())
            if (!got.attribute(a.name())) return std::string("the save lacks ") + want.name() + "/@" + a.name();
        auto elements = [](pugi::xml_node n) {
            return std::count_if(n.begin(), n.end(), [](pugi::xml_node c) { return c.type() == pugi::node_element; });
        };
        if (elements(got) < elements(want)) return std::string("the save's <") + want.name() + "> lost items";
    }
    long gold = main.child("PlayerBonus").attribute("Gold").as_llong(-1);
    if (gold < chain.gold)
        return "the coins went back from " + std::to_string(chain.gold) + " to " + std::to_string(gold);
    chain.hadSave = true;
    chain.gold = gold;
    return "";
}

// One trial: one or two copies started together, each killed at its own random moment within
// the length of a whole run; a copy that ends first must have ended cleanly.
std::string runTrial(Chain& chain, const fs::path& taps, bool twoCopies, std::chrono::microseconds window,
                     std::mt19937& random) {
    struct Copy {
        pid_t pid;
        Clock::time_point killAt;
    };
    std::uniform_int_distribution<long> delay(0, window.count());
    std::vector<Copy> copies;
    for (int i = 0; i < (twoCopies ? 2 : 1); ++i) {
        pid_t pid = startGame(chain.dir, taps);
        if (pid < 0) return "the game did not start";
        copies.push_back({pid, Clock::now() + std::chrono::microseconds(delay(random))});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.killAt < b.killAt; });
    std::string problem;
    for (const Copy& c : copies) {
        std::this_thread::sleep_until(c.killAt);
        kill(c.pid, SIGKILL);  // the child is not reaped yet, so the id is still ours
        int status = reap(c.pid);
        if (status != 0 && status != 128 + SIGKILL) problem = "a copy ended with status " + std::to_string(status);
    }
    return problem;
}

// The player took today's streak reward already: no calendar holds the title's buttons from the
// taps, the first launch as the later ones.
void collectedToday(const pugi::xml_document& packaged, const fs::path& dir) {
    pugi::xml_document save;
    save.reset(packaged);
    pugi::xml_node bonus = save.child("main").child("PlayerBonus");
    bonus.attribute("TimeWaitDayBonus").set_value(static_cast<long long>(std::time(nullptr)));
    bonus.attribute("RewardsDay").set_value(1);
    save.save_file((dir / kSaveName).c_str(), "\t");
}

// A whole later launch, uninterrupted and as busy as the trials beside it, sets the window the
// kills fall in. Both launches must end cleanly and leave a good save.
std::string probe(Chain& chain, const fs::path& taps, const pugi::xml_document& packaged,
                  std::chrono::microseconds& window) {
    if (reap(startGame(chain.dir, taps)) != 0) return "a first launch failed";
    Clock::time_point start = Clock::now();
    if (reap(startGame(chain.dir, taps)) != 0) return "a later launch failed";
    window = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    int temporaries = 0;
    std::string problem = checkSave(chain, packaged, temporaries);
    if (problem.empty() && !chain.hadSave) problem = "no save after two launches";
    return problem.empty() ? "" : "uninterrupted launches: " + problem;
}

class SaveTrials : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(BT_SCRATCH) / "save_trials";
        fs::remove_all(root);
        fs::create_directories(root);
        taps = root / "toggles.taps";
        std::ofstream(taps) << togglingTaps();
        ASSERT_TRUE(packaged.load_file((fs::path(BT_ASSETS) / "hd/xml" / kSaveName).c_str()));
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, taps;
    pugi::xml_document packaged;
};

TEST_F(SaveTrials, KilledWhileSavingTheSaveIsOldOrNewNeverHalf) {
    const int total = trialCount();
    std::atomic<int> next{0};
    Tally tally;
    std::vector<std::thread> workers;
    for (int w = 0; w < kChains; ++w) {
        workers.emplace_back([&, w] {
            Chain chain{root / ("chain" + std::to_string(w))};
            fs::create_directories(chain.dir);
            collectedToday(packaged, chain.dir);
            std::mt19937 random(std::random_device{}());
            std::chrono::microseconds window{0};
            std::string probed = probe(chain, taps, packaged, window);
            if (!probed.empty()) {
                std::lock_guard<std::mutex> hold(tally.lock);
                tally.problems.push_back(probed);
            }
            int inside = 0;
            for (int t = next++; t < total; t = next++) {
                bool two = t % kTwoCopiesIn == kTwoCopiesIn - 1;
                std::string problem = runTrial(chain, taps, two, window, random);
                std::string saved = checkSave(chain, packaged, inside);
                std::lock_guard<std::mutex> hold(tally.lock);
                ++tally.trials;
                tally.twoCopies += two;
                tally.killedInsideWrite += inside > 0;
                if (!saved.empty()) ++tally.lost;
                for (const std::string& p : {problem, saved})
                    if (!p.empty()) tally.problems.push_back("trial " + std::to_string(t) + ": " + p);
            }
            // The chain's last save loads in an ordinary launch that runs to its end and saves again.
            int status = reap(startGame(chain.dir, taps));
            std::string saved = checkSave(chain, packaged, inside);
            std::lock_guard<std::mutex> hold(tally.lock);
            if (status != 0) tally.problems.push_back("final launch ended with status " + std::to_string(status));
            if (!saved.empty()) tally.problems.push_back("final launch: " + saved);
        });
    }
    for (std::thread& w : workers) w.join();

    std::printf("save trials: %d (%d with two copies), %d killed inside a write, %d saves lost\n", tally.trials,
                tally.twoCopies, tally.killedInsideWrite, tally.lost);
    RecordProperty("trials", tally.trials);
    RecordProperty("saves_lost", tally.lost);
    for (const std::string& p : tally.problems) ADD_FAILURE() << p;
    EXPECT_EQ(tally.lost, 0);
    EXPECT_GT(tally.killedInsideWrite, 0) << "no kill fell inside a write: the trials prove nothing";
}

}  // namespace
