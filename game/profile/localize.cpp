#include "game/profile/localize.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/device.h"
#include "engine/director.h"
#include "game/profile/profile.h"
#include "game/xml/xml.h"

namespace {

struct sLangCode {
    const char* iso;
    int index;
};

// The game's language indices; they are what the save file's "Lang" stores.
const sLangCode kLanguages[] = {
    {"en", 0}, {"it", 1}, {"es", 2}, {"de", 3}, {"fr", 4}, {"ru", 6}, {"ja", 7}, {"zh", 8},
};

// The player's language lives in the profile, which sets it on the first launch from the system
// language. Without a profile (tools, tests of texts alone) the system language stands in.
int playerLanguage() {
    if (cProfile::m_this) return cProfile::m_this->language;
    return cLocalize::gameLanguage(eng::Device::language());
}

// Every localised text under the node, shown or not, so a screen shown later needs no turn.
void relocalise(eng::Node* node) {
    if (!node) return;
    if (auto* text = dynamic_cast<cLocalized*>(node)) text->relocalise();
    for (eng::Node* child : node->children()) relocalise(child);
}

const sGameLangLib* find(const std::vector<std::vector<sGameLangLib>>& tables, int lang, int id) {
    if (lang < 0 || static_cast<size_t>(lang) >= tables.size()) return nullptr;
    for (const sGameLangLib& rec : tables[static_cast<size_t>(lang)])
        if (rec.id == id) return &rec;
    return nullptr;
}

}  // namespace

cLocalize::cLocalize() : curLang(playerLanguage()) { m_this = this; }

int cLocalize::gameLanguage(const std::string& isoCode) {
    for (const sLangCode& l : kLanguages)
        if (isoCode == l.iso) return l.index;
    return 0;
}

// The file: "main" holds one "Lang" element per language ("Index" its game language index), each
// holding one element per text with "Id", "Text", and optionally "Ttf", "Size" and "Pos".
bool cLocalize::loadXML(const std::string& file) {
    std::unique_ptr<cXml> doc(cXml::loadXML(file));
    bool any = false;
    for (pugi::xml_node lang : doc->getElement("main").children("Lang")) {
        cXmlNode langNode(lang);
        int index = -1;
        langNode.getAtribute(index, "Index");
        if (index < 0) continue;
        if (index > kMaxLanguageIndex) {
            std::fprintf(stderr, "%s: language Index %d is out of range 0-%d; skipped\n", file.c_str(), index,
                         kMaxLanguageIndex);
            continue;
        }
        if (static_cast<size_t>(index) >= tables.size()) {
            tables.resize(static_cast<size_t>(index) + 1);
            names.resize(tables.size());
        }
        langNode.getAtribute(names[static_cast<size_t>(index)], "Name");
        for (pugi::xml_node t = lang.first_child(); t; t = t.next_sibling()) {
            if (t.type() != pugi::node_element) continue;
            cXmlNode n(t);
            sGameLangLib rec;
            n.getAtribute(rec.id, "Id");
            n.getAtribute(rec.text, "Text");
            n.getAtribute(rec.font, "Ttf");
            rec.isSize = n.getAtribute(rec.size, "Size");
            eng::Vec2 p;
            rec.isPos = n.getAtribute(p, "Pos");
            rec.posX = p.x;
            rec.posY = p.y;
            tables[static_cast<size_t>(index)].push_back(rec);
            any = true;
        }
    }
    return any;
}

bool cLocalize::getNewString(sGameLangLib& out, int id) const {
    const sGameLangLib* rec = find(tables, curLang, id);
    if (!rec) return false;
    out = *rec;
    return true;
}

bool cLocalize::getStringOrEnglish(sGameLangLib& out, int id) const {
    const sGameLangLib* rec = find(tables, curLang, id);
    if (!rec) rec = find(tables, kEnglish, id);
    if (!rec) return false;
    out = *rec;
    return true;
}

std::string cLocalize::word(int id, const std::string& fallback) const {
    sGameLangLib rec;
    return getStringOrEnglish(rec, id) ? rec.text : fallback;
}

std::string localWord(int id, const std::string& english) {
    const cLocalize* table = cSingleton<cLocalize>::m_this;
    return table ? table->word(id, english) : english;
}

std::string cLocalize::languageName(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < names.size() && !names[static_cast<size_t>(index)].empty())
        return names[static_cast<size_t>(index)];
    for (const sLangCode& l : kLanguages)
        if (l.index == index) return l.iso;
    return "";
}

void cLocalize::setLanguage(int index) {
    curLang = index;
    if (cProfile* profile = cSingleton<cProfile>::m_this) {
        profile->language = index;
        profile->saveProgress();
    }
    relocalise(eng::Director::instance().runningScene());
}

void cLocalize::setSystemLanguage(const std::string& code) { eng::Device::setLanguageOverride(code); }

const std::vector<int>& cLocalize::choices() {
    // English, German, French, Spanish, Italian, Russian: the languages the font and the table cover.
    static const std::vector<int> order = {0, 3, 4, 2, 1, 6};
    return order;
}

int cLocalize::nextChoice(int index) {
    const std::vector<int>& order = choices();
    auto at = std::find(order.begin(), order.end(), index);
    if (at == order.end() || ++at == order.end()) return order.front();
    return *at;
}
