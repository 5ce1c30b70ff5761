/*
 * Sends links and shared text to the page, and writes usage events to its console before
 * DesktopHost handles the call.
 */
#include "host/web/web_host.h"

#include <cstring>

#include "host/services/host_log.h"
#include "host/web/page.h"

WebHost::WebHost(const DesktopHostSettings& settings) : DesktopHost(settings) {
    openBrowser = pageOpenTab;
    setClipboard = pageShare;
}

bool WebHost::callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& answer) {
    // No return follows the logging: DesktopHost still gets the event, and its result is returned.
    if (std::strcmp(m.method, kSendEvent.method) == 0 && std::strcmp(m.hostClass, kSendEvent.hostClass) == 0) {
        std::string line = "bladetide usage event:";
        for (const std::string& a : args) line += " " + jsonString(a);
        pageConsole(line);
    }
    return DesktopHost::callStatic(m, args, answer);
}
