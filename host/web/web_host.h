#pragma once
// The host application's answers in a browser: the desktop host's (consent as the page's address
// says, a rewarded video that plays as an overlay on the game), with the page's ways out: usage
// events on the browser console, store links in a new tab, shared text through the page's share
// sheet or the clipboard.
#include "host/services/desktop_host.h"

class WebHost : public DesktopHost {
public:
    explicit WebHost(const DesktopHostSettings& settings);

    bool callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& answer) override;
};
