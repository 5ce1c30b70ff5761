#pragma once
// For the start-up benchmark: with BT_REPORT_FIRST_FRAME=1 in the environment, the first frame a
// player can act on (the title screen) presented in a window prints
// "bt-first-frame <CLOCK_MONOTONIC ns>" on stderr; otherwise nothing.
void reportFirstFrame();
