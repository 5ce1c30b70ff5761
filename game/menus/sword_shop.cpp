/*
 * Works out ownership, balance and price straight from the profile, and changes the profile on a
 * purchase or an equip. buy uses owns and missing to refuse before it touches anything, and both
 * buy and equip finish by saving.
 */
#include "game/menus/sword_shop.h"

#include <algorithm>

#include "game/profile/localize.h"
#include "game/profile/profile.h"

namespace swordshop {

bool owns(const cProfile& profile, const std::string& sword) {
    return std::find(profile.swords.begin(), profile.swords.end(), sword) != profile.swords.end();
}

int balance(const cProfile& profile, eSwordCurrency currency) {
    return std::max(0, currency == scDiamonds ? profile.diamonds : profile.gold);
}

std::string title(const sSwordsPicLib& sword) {
    const std::string& written = sword.m_title.empty() ? sword.m_name : sword.m_title;
    return sword.m_titleId > 0 ? localWord(sword.m_titleId, written) : written;
}

int missing(const cProfile& profile, const sSwordsPicLib& sword) {
    // A negative price counts as 0, so buying cannot add money: -50 costs nothing. A price above
    // kMaxCounter is capped at it.
    int price = std::clamp(sword.m_price, 0, cProfile::kMaxCounter);
    return std::max(0, price - balance(profile, sword.m_currency));
}

eBuyResult buy(cProfile& profile, const sSwordsPicLib& sword) {
    // Ownership is checked first, so a sword already owned is not paid for twice.
    if (owns(profile, sword.m_name)) return brOwned;
    if (missing(profile, sword) > 0) return brShort;
    int price = std::clamp(sword.m_price, 0, cProfile::kMaxCounter);
    if (sword.m_currency == scDiamonds)
        profile.plusDiamond(-price);
    else
        profile.plusGold(-price);
    profile.swords.push_back(sword.m_name);
    profile.selectSword = sword.m_name;
    profile.saveProgress();
    return brBought;
}

bool equip(cProfile& profile, const std::string& sword) {
    if (!owns(profile, sword)) return false;
    profile.selectSword = sword;
    profile.saveProgress();
    return true;
}

}  // namespace swordshop
