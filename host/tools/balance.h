#pragma once
// The level-balance table: many seeded runs of the built-in player, each from the title screen
// to its game over on a fresh save, and per level how often it was cleared at the first try, in
// how long and with how many swords to spare. What a content author tunes the level file with.
#include <ostream>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/tools/report.h"

struct sLevelBalance {
    int level = 0;
    bool boss = false;
    int reached = 0;           // runs that played it at the first try
    int cleared = 0;           // of those, cleared without a continue
    double medianTime = 0;     // of the clears, seconds
    double medianSwords = 0;   // swords left at the clears
    double medianEnemies = 0;  // of every first try: the enemies it had to dispose of
    double medianSunk = 0;     // and how many of them it sank
};

// Per level of the first lap through the level file, from the stages of many runs that each
// started at firstLevel (from 1).
std::vector<sLevelBalance> balanceTable(const std::vector<sStageRecord>& stages, int firstLevel);
std::string balanceText(const std::vector<sLevelBalance>& table, long runs);
// One line: the coins and diamonds a run took home, median and mean over the runs.
std::string takingsText(const std::vector<double>& coins, const std::vector<double>& diamonds);

// --balance N: the runs with seeds from o.seed on, the table on `out`; the exit status.
int runBalance(const HostOptions& o, std::ostream& out);
