#include "engine/platform/device_feedback.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(int, pageCanVibrate, (), { return navigator.vibrate ? 1 : 0; });

EM_JS(void, pageVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

// The lock is let go when the page is hidden; while awake is wanted it is asked for again when
// the page is shown.
EM_JS(void, pageKeepScreenAwake, (int awake), {
    var state = Module.screenWake || (Module.screenWake = { wanted: false, lock: null });
    state.wanted = !!awake;
    function ask() {
        if (!state.wanted || state.lock || !navigator.wakeLock || document.hidden) return;
        navigator.wakeLock.request('screen').then(function (lock) {
            state.lock = lock;
            lock.addEventListener('release', function () { state.lock = null; });
            if (!state.wanted) lock.release();
        }).catch(function () {});
    }
    if (!state.listening) {
        state.listening = true;
        document.addEventListener('visibilitychange', ask);
    }
    if (state.wanted) ask();
    else if (state.lock) state.lock.release();
});
// clang-format on

}  // namespace

bool canVibrate() { return pageCanVibrate() != 0; }
void vibrate(int milliseconds) { pageVibrate(milliseconds); }
void keepScreenAwake(bool awake) { pageKeepScreenAwake(awake ? 1 : 0); }

}  // namespace engine
