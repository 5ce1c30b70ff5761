#pragma once
// The daily streak: seven days of rising rewards over the title screen, today's waiting for
// COLLECT, or for DOUBLE IT while a rewarded video is ready. Loaded once from
// "xml/streakmenu.xml", which also holds the rewards.
#include <string>
#include <vector>

#include "engine/layer.h"

class cButton;
class cPicture;

struct sStreakReward {
    int gold = 0;
    int diamonds = 0;
    bool chest = false;   // drawn as the week's big chest
    float cellScale = 1;  // its cell in the calendar, that much bigger than the others
    float clipScale = 1;  // its chest in the title's clip, likewise
};

class cStreakMenu : public eng::Layer {
public:
    static constexpr int kDays = 7;

    cStreakMenu();

    virtual bool loadFromXML(const std::string& path);
    // The calendar with `day` (1 to 7) as today's, the days before it collected.
    void ShowMenu(int day);
    void HideMenu();
    // True from ShowMenu until the day is collected.
    bool waiting() const { return today > 0; }
    // The reward of a day from 1 to 7.
    const sStreakReward& reward(int day) const;
    // DOUBLE IT comes and goes with the video's readiness while the calendar waits.
    void update(float dt) override;

    std::vector<sStreakReward> rewards;
    std::vector<cPicture*> days;
    cPicture* shadow = nullptr;
    cPicture* panel = nullptr;
    cButton* collect = nullptr;
    cButton* doubleIt = nullptr;
    // What the chest's clip shows a reward on: coins, or diamonds for a day of diamonds only.
    cPicture* coinPlate = nullptr;
    cPicture* diamondPlate = nullptr;
    int today = 0;  // 0 while the calendar is put away

private:
    void showDay(int index);
    std::string dayText = "DAY %d";
    int dayTextId = 0;
};
