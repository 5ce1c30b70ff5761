#pragma once
// What every side menu does while loading: open its file, make each picture and button whether
// or not the file names it (a missing element gives an empty widget, so no operation ever meets a
// null one), and find the root's layers, or fall back to the menu itself when there is no root
// (tests and previews build menus alone).
#include <memory>
#include <string>

#include "engine/node.h"
#include "game/xml/xml.h"

class cButton;
class cPicture;
class cText;

class cMenuFile {
public:
    explicit cMenuFile(const std::string& path);
    // The named child of the file's "main" element; none when either is missing.
    std::unique_ptr<cXmlNode> element(const char* name) const;
    cXmlNode* main() const { return m_main.get(); }

private:
    std::unique_ptr<cXml> m_doc;
    std::unique_ptr<cXmlNode> m_main;
};

// A picture of that element, loaded with the plain loader and added to the parent.
cPicture* menuPicture(const cMenuFile& file, const char* name, eng::Node* parent);
// A button of that element (four looks), added to the parent.
cButton* menuButton(const cMenuFile& file, const char* name, eng::Node* parent);
// A button object that shows one look only: loaded with the plain picture loader.
cButton* menuPlainButton(const cMenuFile& file, const char* name, eng::Node* parent);
// A text label of that element (its own attributes), added to the parent.
cText* menuText(const cMenuFile& file, const char* name, eng::Node* parent);

// Where a picture's own children go: its sprite when it has one.
eng::Node* spriteOf(cPicture* picture);

// The root's game layer, menu layer and the root itself; the fallback without a root.
eng::Node* rootGameLayer(eng::Node* fallback);
eng::Node* rootMenuLayer(eng::Node* fallback);
eng::Node* rootNode(eng::Node* fallback);

// A picture at the top (bottom) edge moves clear of what a tall phone's edge hides (safe_area.h).
void keepClearOfTop(eng::Node* picture);
void keepClearOfBottom(eng::Node* picture);

// The picture's text, when it has one.
void setPictureText(cPicture* picture, const std::string& text);

// The picture takes the other's drawing (texture and rectangle) and keeps its own place, size,
// tilt and transitions: a sword look shown on a menu's own sword picture.
void drawLike(cPicture* picture, const cPicture* look);
// A text the code writes, from the localisation table (the English entry when the player's language
// lacks it, else the fallback), at the size the table gives the language when it gives one.
void setLocalText(cText* label, int id, const std::string& fallback);
