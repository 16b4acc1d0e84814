#include "platform/web/Page.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <string>

namespace tilewick::web {
namespace {

// clang-format off
EM_JS(void, ReadPageInto, (double* out), {
    var canvas = document.getElementById('canvas');
    var box = canvas.getBoundingClientRect();
    var safe = getComputedStyle(document.getElementById('safe-area'));
    var values = [box.width, box.height, window.devicePixelRatio || 1,
                  parseFloat(safe.paddingTop) || 0, parseFloat(safe.paddingRight) || 0,
                  parseFloat(safe.paddingBottom) || 0, parseFloat(safe.paddingLeft) || 0];
    for (var i = 0; i < values.length; ++i) HEAPF64[(out >> 3) + i] = values[i];
});

EM_JS(int, TakePageChange, (), {
    if (Module.tilewickPageGeneration === undefined) {
        Module.tilewickPageGeneration = 0;
        Module.tilewickPageSeen = 0;
        var bump = function() { Module.tilewickPageGeneration++; };
        window.addEventListener('resize', bump);
        window.addEventListener('orientationchange', bump);
        if (window.visualViewport) window.visualViewport.addEventListener('resize', bump);
    }
    var changed = Module.tilewickPageGeneration !== Module.tilewickPageSeen;
    Module.tilewickPageSeen = Module.tilewickPageGeneration;
    return changed ? 1 : 0;
});

// The text of ?seed= as UTF-8 and its length in bytes, which counts any NUL it holds (a C string would
// end there); no result without the parameter.
EM_JS(char*, SeedParameter, (int* length), {
    var text = new URLSearchParams(location.search).get('seed');
    if (text === null) return 0;
    HEAP32[length >> 2] = lengthBytesUTF8(text);
    return allocateUTF8(text);
});

// Quotes the parameter from the address itself, NULs and all.
EM_JS(void, WarnSeed, (), {
    var text = new URLSearchParams(location.search).get('seed');
    console.warn('Tilewick: ?seed= expects a whole number from 0 to 4294967295, got "' + text +
                 '"; the first game takes a fresh seed');
});

EM_JS(int, TurnScreenShown, (), {
    var turn = document.getElementById('turn');
    return turn && !turn.hidden ? 1 : 0;
});

EM_JS(void, TellFailure, (const char* reason), {
    var text = UTF8ToString(reason);
    console.error('Tilewick: ' + text);
    if (Module.tilewickFailed) Module.tilewickFailed(text);
});

EM_JS(void, KeepFrameTime, (double ms), {
    var stats = Module.tilewickFrameStats || (Module.tilewickFrameStats = {frames: 0, maxMs: 0, lastMs: 0});
    stats.frames++;
    stats.lastMs = ms;
    if (ms > stats.maxMs) stats.maxMs = ms;
});
EM_JS(void, Mark, (const char* name), {
    performance.mark(UTF8ToString(name));
});
// clang-format on

}  // namespace

PageView ReadPage() {
    double values[7] = {};
    ReadPageInto(values);
    PageView page;
    page.CssWidth = static_cast<int>(values[0]);
    page.CssHeight = static_cast<int>(values[1]);
    page.DevicePixelRatio = values[2];
    page.Insets = {values[3], values[4], values[5], values[6]};
    return page;
}

bool PageChanged() {
    return TakePageChange() != 0;
}

std::optional<uint32_t> SeedFromAddress() {
    int length = 0;
    char* text = SeedParameter(&length);
    if (!text) return std::nullopt;
    const std::string seed(text, static_cast<size_t>(length));
    std::free(text);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (seed.empty() || error != std::errc{} || end != seed.data() + seed.size()) {
        WarnSeed();
        return std::nullopt;
    }
    return value;
}

bool PageAsksPause() {
    return TurnScreenShown() != 0;
}

void ReportFailure(const std::string& reason) {
    TellFailure(reason.c_str());
}

void ReportFrameTime(double milliseconds) {
    KeepFrameTime(milliseconds);
}

void MarkFirstFrame() {
    Mark(FirstFrameMark);
}

}  // namespace tilewick::web
