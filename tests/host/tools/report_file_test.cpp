// The run report written a stage at a time: after every stage the file is the whole report of
// the stages so far, as one write of them all would give; a place it cannot be written is told.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tools/report.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

using runprogram::slurp;

fs::path scratch() { return runprogram::scratchFolder("report-file"); }

sStageRecord stage(int run, int number, const char* result, long points, double time) {
    sStageRecord s;
    s.run = run;
    s.stage = number;
    s.level = number;
    s.result = result;
    s.points = points;
    s.time = time;
    s.counts.thrown = number * 3;
    s.counts.kills = number;
    return s;
}

TEST(ReportFile, EveryStageLeavesTheWholeReportOfTheStagesSoFar) {
    fs::path path = scratch() / "run.json";
    std::ofstream(path) << std::string(5000, 'x');  // an old, longer file is replaced
    ReportFile file;
    std::string message;
    ASSERT_TRUE(file.open(path.string(), 42, message)) << message;
    std::vector<sStageRecord> stages;
    EXPECT_EQ(slurp(path), reportJson(stages, 42));
    // The last stage takes points back: the totals' text gets shorter and nothing of it is left.
    for (const sStageRecord& s : {stage(1, 1, "cleared", 1200, 31.5), stage(1, 2, "lost", 80, 12.25),
                                  stage(2, 1, "cleared", 99999, 700.125), stage(2, 2, "unfinished", -99000, 1)}) {
        ASSERT_TRUE(file.append(s, message)) << message;
        stages.push_back(s);
        EXPECT_EQ(slurp(path), reportJson(stages, 42)) << stages.size() << " stages";
    }
}

TEST(ReportFile, APlaceThatCannotBeWrittenIsToldInOneLine) {
    for (std::string path : {scratch().string(), (scratch() / "no" / "such" / "r.json").string()}) {
        ReportFile file;
        std::string message;
        EXPECT_FALSE(file.open(path, 1, message)) << path;
        EXPECT_EQ(message.rfind("cannot write report " + path + ": ", 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

}  // namespace
