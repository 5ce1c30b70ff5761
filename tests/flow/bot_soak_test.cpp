// A short soak: the built-in player through a hundred stages headless (forty in a sanitizer build,
// several times slower; bench/soak.sh plays thousands), restarting after each game over and buying
// continues, and the report it leaves: totals that are the sums of its stages, also when the run
// is cut short mid-stage.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace fs = std::filesystem;
using runprogram::Outcome;
using runprogram::slurp;

namespace {

#if defined(BT_SANITIZED)
constexpr int kStages = 40;
#else
constexpr int kStages = 100;
#endif

fs::path scratch() { return runprogram::scratchFolder("soak"); }

Outcome run(std::vector<std::string> args) { return runprogram::runProgram(std::move(args), scratch()); }

// Every value of a field in the report, stages first, the totals last.
std::vector<double> values(const std::string& report, const std::string& field) {
    std::vector<double> out;
    std::regex pattern("\"" + field + "\":(-?[0-9.]+)");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod((*it)[1]));
    return out;
}

void expectTotalsAreSums(const std::string& report) {
    for (const char* field :
         {"thrown", "hits", "misses", "kills", "escapes", "livesLost", "combos", "pickups", "points", "time"}) {
        std::vector<double> v = values(report, field);
        ASSERT_GE(v.size(), 2u) << field;
        double sum = 0;
        for (size_t i = 0; i + 1 < v.size(); ++i) sum += v[i];
        EXPECT_NEAR(v.back(), sum, 0.01 * double(v.size())) << field;
    }
}

TEST(BotSoak, StagesWithRestartsAndContinues) {
    fs::path data = scratch() / "data";
    fs::remove_all(data);
    fs::path report = scratch() / "soak.json";
    // Two minutes of play a stage at most: a stage that never ends fails the test instead of stalling it.
    Outcome o = run({"--headless", "--autoplay", "--stages", std::to_string(kStages), "--frames", "720000", "--seed",
                     "3", "--data-dir", data.string(), "--report", report.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    std::string text = slurp(report);
    EXPECT_EQ(values(text, "stage").size(), size_t(kStages)) << "stopped after that many stages";
    expectTotalsAreSums(text);
    std::vector<double> runs = values(text, "runs");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(runs[0], 2) << "the bot restarted after a game over";
    EXPECT_NE(text.find("\"continued\":true"), std::string::npos) << "the bot bought a continue";
    EXPECT_NE(text.find("\"boss\":true,\"continued\":false,\"result\":\"cleared\""), std::string::npos)
        << "a boss was beaten";
}

TEST(BotSoak, ARunCutShortStillLeavesItsReport) {
    fs::path data = scratch() / "short";
    fs::remove_all(data);
    fs::path report = scratch() / "short.json";
    Outcome o = run(
        {"--headless", "--autoplay", "--frames", "1500", "--data-dir", data.string(), "--report", report.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    std::string text = slurp(report);
    EXPECT_NE(text.find("\"result\":\"unfinished\""), std::string::npos) << text;
    expectTotalsAreSums(text);
}

}  // namespace
