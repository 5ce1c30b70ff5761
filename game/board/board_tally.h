#pragma once
// What the board has done since it was built, as running counts: the run report and the
// built-in player read them from outside and take differences per stage.
struct sBoardTally {
    long thrown = 0;     // swords launched
    long hits = 0;       // swords that struck a ship (any kind)
    long misses = 0;     // swords that flew past the horizon
    long kills = 0;      // enemies broken by swords
    long escapes = 0;    // enemies that sailed off the far edge
    long livesLost = 0;  // lives those escapes cost
    long combos = 0;     // PERFECT, AWESOME and WOW calls
    long pickups = 0;    // coins, diamonds and hearts collected
};
