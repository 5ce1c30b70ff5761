#pragma once
// The content preview: any content file shown and played in the window (or headless), in place
// of the preload screen, so a content author sees a change at once. A clip plays and starts
// again when it ends; a menu-style file shows every picture it describes with its transition,
// its buttons pressable; the game library shows its ships and sword in a world of their own.
// Taps on pictures and the clip's steps are written to stdout, one line each.
#include <string>

#include "engine/layer.h"

namespace eng {
class Scene;
}
class cAnimateClip;
class cPicture;
class cXmlNode;

class cPreview : public eng::Layer {
public:
    // The file as given on the command line: a path on disk, or a name under the content root
    // (or its "hd" folder). False with one line naming the file when it cannot be previewed.
    static bool check(const std::string& file, std::string& message);
    // An autoreleased preview of a file that passed the check.
    static cPreview* create(const std::string& file);

    cPreview();
    void update(float dt) override;

    cAnimateClip* clip = nullptr;
    int shownStep = -1;  // the clip step last written out
    int widgetCount = 0;

private:
    void build(const std::string& path);
    void buildClip(const std::string& path);
    void buildMenu(cXmlNode* main);
    // Elements holding a "Picture" become pictures (buttons with their regions, progress bars
    // with their three parts); others are looked into for more.
    void addWidgets(cXmlNode* element, int depth);
    void addPicture(cXmlNode* element, const std::string& name, bool button);
    void addProgressBar(cXmlNode* element, const std::string& name);
};

// The first scene of a preview run: the preview on the game's background colour.
eng::Scene* createPreviewScene(const std::string& file);
