// Runs before the program (emcc --pre-js). The persistent data folder is IndexedDB, through
// emscripten's IDBFS: mounted and read back before main() starts, so the saved best times and
// settings are there when the game reads them; written back by Module.pennantiaFlush(), which
// the program calls after every save and settings write.
Module.pennantiaStorage = { loaded: false, flushes: 0, busy: false, pending: false, error: "" };

Module.pennantiaFlush = function () {
    var storage = Module.pennantiaStorage;
    if (storage.busy) {
        storage.pending = true; // one more copy once this one is done
        return;
    }
    storage.busy = true;
    FS.syncfs(false, function (err) {
        storage.busy = false;
        if (err) {
            storage.error = String(err);
            console.error("storage: cannot write the saved data: " + err);
        } else {
            storage.flushes++;
        }
        if (storage.pending) {
            storage.pending = false;
            Module.pennantiaFlush();
        }
    });
};

// True when no copy to the browser's storage is running or waiting.
Module.pennantiaStorageIdle = function () {
    return !Module.pennantiaStorage.busy && !Module.pennantiaStorage.pending;
};

// A phone may end a page it hid without warning, and a closed or reloaded page gets no more
// frames: the program hears both at once and writes what it keeps (which flushes).
function pennantiaPageHidden(hidden) {
    if (Module._pennantia_page_hidden && runtimeInitialized)
        Module._pennantia_page_hidden(hidden ? 1 : 0);
}
document.addEventListener("visibilitychange", function () {
    pennantiaPageHidden(document.visibilityState === "hidden");
});
window.addEventListener("pagehide", function () {
    pennantiaPageHidden(true);
});

Module.pennantiaStatus = function () {
    return UTF8ToString(Module._pennantia_status());
};

// What the page's autoplay script printed so far.
Module.pennantiaOutput = function () {
    return Module._pennantia_output ? UTF8ToString(Module._pennantia_output()) : "";
};

// The window-pixel centre {x, y} of the button whose click calls operation on the current
// screen or an open popup, or null.
Module.pennantiaButtonCentre = function (operation) {
    var size = lengthBytesUTF8(operation) + 1;
    var name = _malloc(size);
    stringToUTF8(operation, name, size);
    var text = UTF8ToString(Module._pennantia_button_centre(name));
    _free(name);
    if (!text)
        return null;
    var xy = text.split(",").map(Number);
    return { x: xy[0], y: xy[1] };
};

if (!Module.preRun)
    Module.preRun = [];
else if (typeof Module.preRun === "function")
    Module.preRun = [Module.preRun];
Module.preRun.push(function () {
    FS.mkdir("/persistent");
    FS.mount(IDBFS, {}, "/persistent");
    addRunDependency("pennantia-storage");
    FS.syncfs(true, function (err) {
        if (err) {
            Module.pennantiaStorage.error = String(err);
            console.error("storage: cannot read the saved data: " + err);
        } else {
            Module.pennantiaStorage.loaded = true;
        }
        removeRunDependency("pennantia-storage");
    });
});
