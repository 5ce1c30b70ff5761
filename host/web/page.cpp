#include "host/web/page.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, js_canvas_size, (int* width, int* height), {
    var rect = Module.canvas.getBoundingClientRect();
    HEAP32[width >> 2] = Math.max(1, Math.round(rect.width));
    HEAP32[height >> 2] = Math.max(1, Math.round(rect.height));
});

// What the page's safe-area insets hide of the canvas itself: a canvas that stops short of the
// screen's edge has less (or nothing) under the notch.
EM_JS(void, js_safe_insets, (int* top, int* bottom), {
    var probe = document.getElementById('safe');
    var style = probe ? getComputedStyle(probe) : null;
    var rect = Module.canvas.getBoundingClientRect();
    var insetTop = style ? parseFloat(style.paddingTop) || 0 : 0;
    var insetBottom = style ? parseFloat(style.paddingBottom) || 0 : 0;
    HEAP32[top >> 2] = Math.max(0, Math.round(insetTop - rect.top));
    HEAP32[bottom >> 2] = Math.max(0, Math.round(insetBottom - (window.innerHeight - rect.bottom)));
});

EM_JS(int, js_open_tab, (const char* url), {
    // Called within moments of the player's tap, so pop-up blockers let it through.
    var tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    tab.opener = null;  // the store's page cannot reach back into the game's
    return 1;
});

EM_JS(int, js_share, (const char* utf8), {
    var text = UTF8ToString(utf8);
    var copy = function () {
        if (!navigator.clipboard) return Promise.reject(new Error('no clipboard'));
        return navigator.clipboard.writeText(text).then(function () {
            console.info('bladetide: shared text copied to the clipboard');
        });
    };
    var refused = function (e) { console.warn('bladetide: shared text not copied: ' + e); };
    if (navigator.share) {
        navigator.share({ text: text }).catch(function (e) {
            // The player closing the sheet is an answer, not a failure.
            if (e && e.name === 'AbortError') return;
            return copy();
        }).catch(refused);
        return 1;
    }
    if (!navigator.clipboard) return 0;
    copy().catch(refused);
    return 1;
});

EM_JS(void, js_console, (const char* line), { console.info(UTF8ToString(line)); });

EM_JS(void, js_first_frame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });

EM_JS(void, js_title_frame, (), { if (Module.onTitleFrame) Module.onTitleFrame(); });

// Measured, a frame waits for its drawing to finish, as the native program's measured frames do.
EM_JS(void, js_frame_done, (double startMs), {
    if (!Module.frameTimes) return;
    GLctx.finish();
    Module.frameTimes.push(performance.now() - startMs);
});
// clang-format on

}  // namespace

void pageCanvasSize(int& width, int& height) { js_canvas_size(&width, &height); }

void pageSafeInsets(int& top, int& bottom) { js_safe_insets(&top, &bottom); }
bool pageOpenTab(const std::string& url) { return js_open_tab(url.c_str()) != 0; }
bool pageShare(const std::string& text) { return js_share(text.c_str()) != 0; }
void pageConsole(const std::string& line) { js_console(line.c_str()); }
void pageFirstFrame() { js_first_frame(); }
void pageTitleFrame() { js_title_frame(); }
void pageFrameDone(double startMilliseconds) { js_frame_done(startMilliseconds); }
