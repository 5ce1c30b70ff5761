// The save file: the version check at start, reading every field, writing them back.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include <pugixml.hpp>

#include "engine/clock.h"
#include "engine/files.h"
#include "game/net/qel_convert.h"
#include "game/base/host_bridge.h"
#include "game/profile/profile.h"
#include "game/xml/xml.h"

namespace {

template <class T>
struct sField {
    const char* element;
    const char* attribute;
    T cProfile::*member;
};

const sField<int> kIntFields[] = {
    {"PlayerBonus", "Gold", &cProfile::gold},
    {"PlayerBonus", "Almaz", &cProfile::diamonds},
    {"PlayerBonus", "CountPlay", &cProfile::countPlay},
    {"PlayerBonus", "ShowRate", &cProfile::showRate},
    {"PlayerBonus", "BestStage", &cProfile::bestStage},
    {"PlayerBonus", "BestScore", &cProfile::bestScore},
    {"PlayerBonus", "TimeWaitDayBonus", &cProfile::dailyBonusTime},
    {"PlayerBonus", "RewardsDay", &cProfile::rewardsDay},
    {"Setting", "ver", &cProfile::version},
    {"Setting", "FistRun", &cProfile::firstRun},
    {"Setting", "Lang", &cProfile::language},
};

const sField<bool> kBoolFields[] = {
    {"PlayerBonus", "PlayMusic", &cProfile::musicOn},
    {"PlayerBonus", "PlaySound", &cProfile::soundOn},
    {"PlayerBonus", "Vibration", &cProfile::vibrationOn},
};

// Fields newer than the packaged layout: a save without one reads as off (0) and gains it with the
// next save.
const sField<bool> kAddedBoolFields[] = {
    {"PlayerBonus", "ReduceMotion", &cProfile::reduceMotion},
};
const sField<int> kAddedIntFields[] = {
    {"Setting", "GuideSeen", &cProfile::guideSeen},
};

const sField<std::string> kStringFields[] = {
    {"PlayerBonus", "SelectSword", &cProfile::selectSword},
    {"Setting", "UniqueId", &cProfile::uniqueId},
};

// The counters among them: a save edited by hand or written by a faulty build may hold any number,
// and a negative or huge one would overflow on the next pickup; the day counter too. A stamp
// before 1970 reads as no stamp. The version and the flags are read back as they are.
int cProfile::*const kCounters[] = {
    &cProfile::gold,      &cProfile::diamonds,  &cProfile::countPlay,
    &cProfile::bestStage, &cProfile::bestScore, &cProfile::rewardsDay,
};

int sane(int counter) { return cProfile::addToCounter(counter, 0); }

// Every attribute reads through the game's getters; an absent one leaves the default put first.
template <class T, size_t N>
void readFields(cProfile& p, pugi::xml_node main, const sField<T> (&fields)[N]) {
    for (const sField<T>& f : fields) {
        p.*f.member = T();
        cXmlNode node(main.child(f.element));
        node.getAtribute(p.*f.member, f.attribute);
    }
}

void setValue(pugi::xml_attribute a, int v) { a.set_value(v); }
void setValue(pugi::xml_attribute a, bool v) { a.set_value(v); }  // "true" / "false"
void setValue(pugi::xml_attribute a, const std::string& v) { a.set_value(v.c_str()); }

// Only attributes the file already has are written: the packaged file decides the layout.
template <class T, size_t N>
void writeFields(const cProfile& p, pugi::xml_node main, const sField<T> (&fields)[N]) {
    for (const sField<T>& f : fields) {
        pugi::xml_attribute a = main.child(f.element).attribute(f.attribute);
        if (a) setValue(a, p.*f.member);
    }
}

template <class T, size_t N>
void writeAddedFields(const cProfile& p, pugi::xml_node main, const sField<T> (&fields)[N]) {
    for (const sField<T>& f : fields) {
        pugi::xml_node element = main.child(f.element);
        if (!element) continue;
        pugi::xml_attribute a = element.attribute(f.attribute);
        if (!a) a = element.append_attribute(f.attribute);
        setValue(a, p.*f.member);
    }
}

// A list is read whole from the children of its element in document order, whatever their names.
template <class Item, class Read>
void readList(pugi::xml_node main, const char* name, std::vector<Item>& items, Read read) {
    items.clear();
    for (pugi::xml_node child : main.child(name).children()) {
        if (child.type() != pugi::node_element) continue;
        cXmlNode node(child);
        Item item{};
        read(node, item);
        items.push_back(item);
    }
}

// A list is rebuilt whole at the end of "main", its children named prefix + index.
template <class Item, class Write>
void writeList(pugi::xml_node main, const char* name, const char* prefix, const std::vector<Item>& items, Write write) {
    main.remove_child(name);
    pugi::xml_node list = main.append_child(name);
    for (size_t i = 0; i < items.size(); ++i) {
        pugi::xml_node child = list.append_child((prefix + cQelConvert::convert_int_to_txt_string(int(i))).c_str());
        write(child, items[i]);
    }
}

void readBoss(cXmlNode& n, sBossRecord& boss) {
    n.getAtribute(boss.Name, "Name");
    n.getAtribute(boss.Open, "Open");
    n.getAtribute(boss.Win, "Win");
    n.getAtribute(boss.Losing, "Losing");
    n.getAtribute(boss.GameName, "GameName");
    n.getAtribute(boss.Sword, "Sword");
    boss.Win = sane(boss.Win);
    boss.Losing = sane(boss.Losing);
}

// The boss records are content as well as results: a save from before a boss was added gains the
// packaged record, and the sword a boss gives is the packaged one, whatever the save says.
void adoptPackagedBosses(std::vector<sBossRecord>& bosses, cXml& packaged) {
    std::vector<sBossRecord> shipped;
    readList(packaged.getElement("main"), "Bosses", shipped, readBoss);
    for (const sBossRecord& p : shipped) {
        auto same = [&](const sBossRecord& b) { return b.Name == p.Name; };
        auto it = std::find_if(bosses.begin(), bosses.end(), same);
        if (it == bosses.end())
            bosses.push_back(p);
        else
            it->Sword = p.Sword;
    }
}

int versionOf(cXml& doc) {
    int ver = 0;
    cXmlNode setting(doc.getElement("main").child("Setting"));
    setting.getAtribute(ver, "ver");
    return ver;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Moves the file aside, next to where it was, as path.<why>-<date>-<time>[-n].
void moveAside(const std::string& path, const std::string& why) {
    char stamp[32];
    std::time_t now = eng::wallClock();
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + "." + why + "-" + stamp;
    std::string aside = base;
    for (int n = 2; isRegularFile(aside); ++n) aside = base + "-" + std::to_string(n);
    std::rename(path.c_str(), aside.c_str());
}

// A live save that exists but cannot be read or parsed still holds the player's progress: it is
// moved aside before the packaged defaults take its place. An empty one goes aside too: it is the
// sign of a write that went wrong, and what is kept tells when. So does one too big to be a save.
// True when it did.
bool keepUnreadableSaveAside(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::vector<uint8_t> bytes;
    bool read = st.st_size <= cProfile::kMaxSaveBytes && eng::FileUtils::instance().readFile(path, bytes);
    pugi::xml_document probe;
    if (read && probe.load_buffer(bytes.data(), bytes.size())) return false;
    moveAside(path, "unreadable");
    return true;
}

}  // namespace

int64_t cProfile::savedDailyBonusTime(const std::string& fullPath) {
    pugi::xml_document doc;
    if (fullPath.empty() || !doc.load_file(fullPath.c_str())) return 0;
    for (const sField<int>& f : kIntFields)
        if (f.member == &cProfile::dailyBonusTime)
            return clampStamp(doc.child("main").child(f.element).attribute(f.attribute).as_llong(0));
    return 0;
}

void cProfile::ChkVersion(const std::string& name) {
    std::unique_ptr<cXml> packaged(cXml::loadXML(name, true));
    std::string livePath = eng::FileUtils::instance().writablePath() + cXml::getAbsolutFileName(name);
    // Without readable defaults there is no version to compare with and nothing to put in the
    // save's place: the save is played as it is and never set aside.
    if (!packaged->getElement("main")) {
        delete document;
        document = cXml::loadXML(name, false);
        loadProgress();
        return;
    }
    bool setAside = keepUnreadableSaveAside(livePath);
    std::unique_ptr<cXml> live(cXml::loadXML(name, false));
    int liveVersion = versionOf(*live);
    bool same = !setAside && versionOf(*packaged) == liveVersion;
    // A save of another version still holds a player's progress: it is kept, not overwritten.
    if (!same && isRegularFile(livePath))
        moveAside(livePath, "version-" + cQelConvert::convert_int_to_txt_string(liveVersion));
    delete document;
    document = same ? live.release() : packaged.release();
    loadProgress();
    if (same) adoptPackagedBosses(bosses, *packaged);
    if (!same) saveProgress();
}

void cProfile::loadProgress() {
    pugi::xml_node main = document ? document->getElement("main") : pugi::xml_node();
    readFields(*this, main, kIntFields);
    readFields(*this, main, kBoolFields);
    readFields(*this, main, kAddedBoolFields);
    readFields(*this, main, kAddedIntFields);
    readFields(*this, main, kStringFields);
    for (int cProfile::*counter : kCounters) this->*counter = sane(this->*counter);
    dailyBonusTime = clampStamp(dailyBonusTime);

    readList(main, "Swords", swords, [](cXmlNode& n, std::string& sword) { n.getAtribute(sword, "Name"); });
    // Only an owned sword can be the chosen one: another falls back to the first owned (none
    // owned: the board's own look).
    if (std::find(swords.begin(), swords.end(), selectSword) == swords.end())
        selectSword = swords.empty() ? std::string() : swords.front();
    readList(main, "CountVideoItems", videoItems, [](cXmlNode& n, sVideoItem& item) {
        n.getAtribute(item.Name, "Name");
        n.getAtribute(item.Count, "Count");
        item.Count = sane(item.Count);
    });
    readList(main, "Bosses", bosses, readBoss);
}

void cProfile::saveProgress() {
    pugi::xml_node main = document ? document->getElement("main") : pugi::xml_node();
    // Without "main" there is nothing to write into, and writing the empty document would
    // replace whatever file is there with nothing.
    if (!main) return;
    writeFields(*this, main, kIntFields);
    writeFields(*this, main, kBoolFields);
    writeAddedFields(*this, main, kAddedBoolFields);
    writeAddedFields(*this, main, kAddedIntFields);
    writeFields(*this, main, kStringFields);

    writeList(main, "Swords", "sw_", swords,
              [](pugi::xml_node n, const std::string& sword) { n.append_attribute("Name") = sword.c_str(); });
    writeList(main, "CountVideoItems", "pk_", videoItems, [](pugi::xml_node n, const sVideoItem& item) {
        n.append_attribute("Name") = item.Name.c_str();
        n.append_attribute("Count") = item.Count;
    });
    writeList(main, "Bosses", "b_", bosses, [](pugi::xml_node n, const sBossRecord& boss) {
        n.append_attribute("Name") = boss.Name.c_str();
        n.append_attribute("GameName") = boss.GameName.c_str();
        n.append_attribute("Open") = boss.Open;
        n.append_attribute("Win") = boss.Win;
        n.append_attribute("Losing") = boss.Losing;
    });
    writeDocument();
}

// The game plays on when the save cannot be written (the last good file stays as it was), but the
// player and the host hear of it once, not at every coin.
void cProfile::writeDocument() {
    std::string problem;
    if (document->save(&problem)) {
        saveFailureReported = false;
        return;
    }
    if (saveFailureReported) return;
    saveFailureReported = true;
    std::string line = "could not save " + document->savePath() + ": " + problem +
                       "; playing on with the last save kept";
    std::fprintf(stderr, "bladetide: %s\n", line.c_str());
    hostTell(kSaveFailed, {line});
}
