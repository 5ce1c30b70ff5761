#pragma once
// What the program asks of the page it runs in: the size of the portrait area the page gave the
// game, links in a new tab, sharing, and lines on the browser console.
#include <string>

// The canvas's size in CSS pixels, as the page laid it out.
void pageCanvasSize(int& width, int& height);
// How much of the canvas's top and bottom the screen hides (notch, home indicator), in CSS pixels:
// the page's safe-area insets.
void pageSafeInsets(int& top, int& bottom);
// Opens the address in a new tab, away from the game's page; false when the browser refused.
bool pageOpenTab(const std::string& url);
// The page's share sheet where the browser has one, else the clipboard; false when neither is
// there. Both finish later: a refusal then is told on the console.
bool pageShare(const std::string& text);
void pageConsole(const std::string& line);
// Tells the page the first frame is drawn: it takes its start-up picture away.
void pageFirstFrame();
// Tells the page the first frame a player can act on (the title screen) is drawn: the start-up
// figure runs to it, as the desktop program's does.
void pageTitleFrame();
// The frame that began at this time (the page's clock, in milliseconds) is drawn. A page that
// measures frames (Module.frameTimes) gets its length, drawing finished.
void pageFrameDone(double startMilliseconds);
