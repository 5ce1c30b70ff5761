#pragma once
// The edges of the screen that a notch, a status bar or a home indicator may cover. A tall phone
// (taller than 16:9) keeps at least 44 points clear at the top and 34 at the bottom; the host may
// report larger insets of its own (the browser's safe-area insets, the phone's window insets).
// Everything is in design units except what the host reports, which is in view pixels.

struct sSafeArea {
    float top = 0;
    float bottom = 0;
};

// What the host says its screen's edges hide, in view pixels (negative counts as 0).
void setHostSafeInsets(float topPixels, float bottomPixels);

// The insets the layout keeps clear on this screen.
sSafeArea safeArea();
