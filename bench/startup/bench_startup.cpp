// The start-up figure: the game's time to its title screen, the first frame a player can act on,
// and its peak memory, each as a ratio against the bare SDL2 + OpenGL baseline measured in the
// same run, on the same display. The game is measured on a first launch (an empty data directory:
// the save is made, the daily chest comes up) and on a later launch (a data directory the game
// has started in once before); every run has a data directory of its own.
// The programs run in turn, so drift in the machine's load falls on all alike.
//
//   bench_startup [--runs N] [--window WxH] [--settle MS] [--game PATH] [--baseline PATH] [--assets DIR]
//                 [--verbose]
//
// Both programs print "bt-first-frame <CLOCK_MONOTONIC ns>" on stderr after their first swap when
// BT_REPORT_FIRST_FRAME=1; the clock is read here just before the fork, so the time covers exec,
// dynamic loading and everything up to the swap. Peak memory is judged at that frame: both print
// "bt-first-frame-peak-kb <VmHWM>" with it; the child's ru_maxrss from wait4, the whole run's,
// is shown beside it.
// Each run starts after a pause: the display server is still busy with the last program's window
// for a while after it exits, and whichever program came next would pay for that.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kTimeTarget = 1.3;
constexpr double kTimeTargetTwoCores = 1.5;
constexpr double kMemoryTarget = 1.15;

struct Options {
    int runs = 15;
    int width = 450, height = 800;  // the game's own window size on a screen with room for it
    int settleMs = 300;
    std::string game = BT_GAME_BINARY;
    std::string baseline = BT_BASELINE_BINARY;
    std::string assets = BT_ASSETS;
    bool verbose = false;
};

struct Sample {
    double firstFrameMs = 0;  // fork to the first swap
    double exitMs = 0;        // fork to the end of the process
    double cpuMs = 0;         // user + system time of the child
    double peakMB = 0;        // ru_maxrss: the whole run
    double framePeakMB = 0;   // the peak the program had when its first frame was shown
};

struct Program {
    const char* name;
    std::vector<std::string> argv;
    std::vector<Sample> samples;
    enum Launch { Baseline, First, Later } launch = Baseline;
};

double monotonicMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string readAll(int fd) {
    std::string text;
    char buf[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    return text;
}

// The child's stderr goes to an unlinked file, not a pipe: a helper process the child leaves
// behind (an audio server, a bus) may hold a pipe open long after the child has gone.
bool runOnce(const Program& p, const std::vector<std::string>& args, Sample& out, std::string& message) {
    char path[] = "/tmp/bench_startup_XXXXXX";
    int errFd = mkstemp(path);
    if (errFd < 0) {
        message = std::string("cannot make a scratch file: ") + std::strerror(errno);
        return false;
    }
    unlink(path);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    double start = monotonicMs();
    pid_t pid = fork();
    if (pid == 0) {
        int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execv(argv[0], argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    bool waited = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
    double end = monotonicMs();
    std::string err = readAll(errFd);
    close(errFd);
    if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string how = !waited               ? "could not be waited for"
                          : WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                                : "exited with status " + std::to_string(WEXITSTATUS(status));
        message = std::string(p.name) + " " + how + ": " + err;
        return false;
    }
    size_t at = err.find("bt-first-frame ");
    if (at == std::string::npos) {
        message = std::string(p.name) + " reported no first frame (BT_REPORT_FIRST_FRAME): " + err;
        return false;
    }
    double frameNs = std::strtod(err.c_str() + at + std::strlen("bt-first-frame "), nullptr);
    out.firstFrameMs = frameNs / 1e6 - start;
    out.exitMs = end - start;
    out.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    out.peakMB = double(usage.ru_maxrss) / 1024.0;
    size_t peak = err.find("bt-first-frame-peak-kb ");
    out.framePeakMB = peak == std::string::npos ? 0 : std::strtod(err.c_str() + peak + 23, nullptr) / 1024.0;
    return true;
}

// Linear interpolation between the closest ranks; q = 0.5 is the median.
double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    double at = q * double(v.size() - 1);
    size_t low = size_t(at);
    double frac = at - double(low);
    return low + 1 < v.size() ? v[low] * (1 - frac) + v[low + 1] * frac : v[low];
}

double quantileOf(const Program& p, double Sample::*field, double q = 0.5) {
    std::vector<double> v;
    for (const Sample& s : p.samples) v.push_back(s.*field);
    return quantile(v, q);
}

std::string loadAverage() {
    std::ifstream f("/proc/loadavg");
    std::string one;
    f >> one;
    return one.empty() ? "?" : one;
}

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--runs" && hasValue) {
            o.runs = std::atoi(argv[++i]);
            if (o.runs < 1) return false;
        } else if (a == "--window" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0)
                return false;
        } else if (a == "--settle" && hasValue) {
            o.settleMs = std::atoi(argv[++i]);
            if (o.settleMs < 0) return false;
        } else if (a == "--game" && hasValue) {
            o.game = argv[++i];
        } else if (a == "--baseline" && hasValue) {
            o.baseline = argv[++i];
        } else if (a == "--assets" && hasValue) {
            o.assets = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

void printRow(const Program& p) {
    std::printf("%-10s %8.1f ms (%5.1f-%5.1f) %10.1f ms %10.1f ms %10.1f MB %10.1f MB\n", p.name,
                quantileOf(p, &Sample::firstFrameMs), quantileOf(p, &Sample::firstFrameMs, 0.25),
                quantileOf(p, &Sample::firstFrameMs, 0.75), quantileOf(p, &Sample::exitMs),
                quantileOf(p, &Sample::cpuMs), quantileOf(p, &Sample::framePeakMB), quantileOf(p, &Sample::peakMB));
}

double ratioOf(const Program& game, const Program& baseline, double Sample::*field) {
    return quantileOf(game, field) / quantileOf(baseline, field);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "bench_startup: usage: bench_startup [--runs N] [--window WxH] [--settle MS] [--game PATH] "
                     "[--baseline PATH] [--assets DIR] [--verbose]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_startup: no display (run it under Xvfb: DISPLAY=:NN)\n");
        return 1;
    }
    setenv("BT_REPORT_FIRST_FRAME", "1", 1);
    std::string window = std::to_string(o.width) + "x" + std::to_string(o.height);
    Program baseline{"baseline", {o.baseline, "--window", window}, {}, Program::Baseline};
    // The title screen comes up on the first frame past 0.01 s, the first or second in a window;
    // a few more frames let the game get there before it ends.
    const std::vector<std::string> game = {o.game, "--frames", "10", "--window", window, "--assets", o.assets};
    Program first{"first", game, {}, Program::First};
    Program later{"later", game, {}, Program::Later};

    std::string loadBefore = loadAverage();
    std::string message;
    int status = 0;
    // One unmeasured run each first: the page cache then holds the programs and their libraries.
    for (int run = -1; run < o.runs && status == 0; ++run) {
        for (Program* p : {&baseline, &first, &later}) {
            // A data directory of its own for each game run, so the runs neither read nor touch
            // the player's save, and a first launch is one.
            char dataDir[] = "/tmp/bench_startup_data_XXXXXX";
            std::vector<std::string> args = p->argv;
            if (p->launch != Program::Baseline) {
                if (!mkdtemp(dataDir)) {
                    std::fprintf(stderr, "bench_startup: cannot make a data directory: %s\n", std::strerror(errno));
                    return 1;
                }
                args.insert(args.end(), {"--data-dir", dataDir});
            }
            Sample s;
            bool ok = true;
            if (p->launch == Program::Later) {
                usleep(useconds_t(o.settleMs) * 1000);
                ok = runOnce(*p, args, s, message);
            }
            usleep(useconds_t(o.settleMs) * 1000);
            ok = ok && runOnce(*p, args, s, message);
            if (p->launch != Program::Baseline) std::filesystem::remove_all(dataDir);
            if (!ok) {
                std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
                status = 1;
                break;
            }
            if (run < 0) continue;
            p->samples.push_back(s);
            if (o.verbose)
                std::printf(
                    "run %2d %-8s first frame %7.1f ms  exit %7.1f ms  cpu %7.1f ms  peak there %6.1f MB, in "
                    "all %6.1f MB\n",
                    run, p->name, s.firstFrameMs, s.exitMs, s.cpuMs, s.framePeakMB, s.peakMB);
        }
    }
    if (status != 0) return status;

    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    cpu_set_t usable;
    if (sched_getaffinity(0, sizeof usable, &usable) == 0) cores = CPU_COUNT(&usable);
    // Fewer cores leave less to overlap: the title may take a little longer there.
    double timeTarget = cores <= 2 ? kTimeTargetTwoCores : kTimeTarget;
    std::printf("start-up, window %s, medians of %d runs each; load average %s -> %s on %ld cores\n", window.c_str(),
                o.runs, loadBefore.c_str(), loadAverage().c_str(), cores);
    std::printf("%-10s %28s %13s %13s %13s %13s\n", "", "first frame (p25-p75)", "exit", "cpu", "peak there",
                "peak in all");
    printRow(baseline);
    for (const Program* game : {&first, &later}) printRow(*game);
    for (const Program* game : {&first, &later}) {
        double timeRatio = ratioOf(*game, baseline, &Sample::firstFrameMs);
        double memoryRatio = ratioOf(*game, baseline, &Sample::framePeakMB);
        std::printf("%-10s %10.2fx %17s %12.2fx %12.2fx %12.2fx %12.2fx\n", (std::string("vs ") + game->name).c_str(),
                    timeRatio, "", ratioOf(*game, baseline, &Sample::exitMs), ratioOf(*game, baseline, &Sample::cpuMs),
                    memoryRatio, ratioOf(*game, baseline, &Sample::peakMB));
        std::printf(
            "%s launch: start time %.2fx (target at most %.2fx): %s; peak memory at that frame %.2fx (target at "
            "most %.2fx): %s\n",
            game->name, timeRatio, timeTarget, timeRatio <= timeTarget ? "met" : "missed", memoryRatio, kMemoryTarget,
            memoryRatio <= kMemoryTarget ? "met" : "missed");
    }
    return 0;
}
