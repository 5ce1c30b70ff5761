#pragma once
// The shop's rules: what a sword costs the player, whether they can pay, and the purchase itself.
// The balances are read afresh at every question, so a save edited to odd values buys nothing it
// cannot pay for.
#include <string>

#include "game/board/library_records.h"

class cProfile;

enum eBuyResult { brBought, brOwned, brShort };

namespace swordshop {

bool owns(const cProfile& profile, const std::string& sword);
// The player's money in that currency, never below 0.
int balance(const cProfile& profile, eSwordCurrency currency);
// How much more the player needs for the sword; 0 when it can be paid.
int missing(const cProfile& profile, const sSwordsPicLib& sword);
// The name the player reads, in the player's language where the table has it.
std::string title(const sSwordsPicLib& sword);
// Spends the price, unlocks the sword, equips it and saves; nothing changes unless brBought.
eBuyResult buy(cProfile& profile, const sSwordsPicLib& sword);
// Equips an owned sword and saves; false (nothing changed) for one not owned.
bool equip(cProfile& profile, const std::string& sword);

}  // namespace swordshop
