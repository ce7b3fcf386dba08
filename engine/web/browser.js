// Runs before the program (emcc --pre-js). The persistent data folder is IndexedDB, through
// emscripten's IDBFS: mounted and read back before main() starts, so the saved best times and
// settings are there when the game reads them; written back by Module.pennantiaFlush(), which
// the program calls after every save and settings write.
//
// Copying the folder to IndexedDB takes two transactions, and a page that is reloaded or
// closed right after a save is gone before the second one starts. So every flush first copies
// the folder into localStorage, which lands before the call returns; at the next start that
// copy, when there is one, is the newest state of the folder (it is written at every change,
// IndexedDB only later) and replaces what IndexedDB gave back.
Module.pennantiaStorage = { loaded: false, flushes: 0, busy: false, pending: false, error: "",
                            copies: 0, copyError: "", restored: false };

var pennantiaCopyKey = "pennantia:persistent";
var pennantiaMostCopyBytes = 1 << 20; // the files are small; a folder past this is not copied

// Bytes to a string of one character per byte, and back.
function pennantiaBytesToText(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192)
        parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    return parts.join("");
}
function pennantiaTextToBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++)
        bytes[i] = text.charCodeAt(i);
    return bytes;
}

// The files of the persistent folder, name to bytes (the folder holds no folders of its own).
function pennantiaFolderFiles() {
    var files = {};
    FS.readdir("/persistent").forEach(function (name) {
        var path = "/persistent/" + name;
        if (name !== "." && name !== ".." && FS.isFile(FS.stat(path).mode))
            files[name] = FS.readFile(path);
    });
    return files;
}

// Copies the folder into localStorage. A copy that cannot be written (the storage full or
// switched off) is removed rather than left behind stale, and IndexedDB alone keeps the data.
function pennantiaCopyFolder() {
    var storage = Module.pennantiaStorage;
    try {
        var files = pennantiaFolderFiles();
        var copy = {};
        var bytes = 0;
        for (var name in files) {
            copy[name] = pennantiaBytesToText(files[name]);
            bytes += files[name].length;
        }
        if (bytes > pennantiaMostCopyBytes)
            throw new Error("the folder holds " + bytes + " bytes");
        localStorage.setItem(pennantiaCopyKey, JSON.stringify({ files: copy }));
        storage.copies++;
    } catch (e) {
        storage.copyError = String(e);
        console.warn("storage: no quick copy of the saved data (" + e + "); it is kept in IndexedDB");
        try {
            localStorage.removeItem(pennantiaCopyKey);
        } catch (ignored) {
        }
    }
}

// At start, after IndexedDB was read: makes the folder what the localStorage copy says.
// Returns whether anything changed (then IndexedDB is brought up to date too).
function pennantiaRestoreCopy() {
    var text = null;
    try {
        text = localStorage.getItem(pennantiaCopyKey);
    } catch (e) {
        return false; // no localStorage here: IndexedDB's copy is all there is
    }
    if (text === null)
        return false;
    var copy;
    try {
        copy = JSON.parse(text).files;
        if (!copy || typeof copy !== "object")
            throw new Error("no files");
    } catch (e) {
        console.warn("storage: the quick copy of the saved data is damaged (" + e + "); using IndexedDB's");
        return false;
    }
    var present = pennantiaFolderFiles();
    var changed = false;
    for (var name in present) {
        if (!(name in copy)) { // removed after IndexedDB's last copy
            FS.unlink("/persistent/" + name);
            changed = true;
        }
    }
    for (var name in copy) {
        if (name.indexOf("/") !== -1 || name === "." || name === "..")
            continue;
        var bytes = pennantiaTextToBytes(String(copy[name]));
        var old = present[name];
        var same = old && old.length === bytes.length;
        for (var i = 0; same && i < bytes.length; i++)
            same = old[i] === bytes[i];
        if (!same) {
            FS.writeFile("/persistent/" + name, bytes);
            changed = true;
        }
    }
    return changed;
}

Module.pennantiaFlush = function () {
    pennantiaCopyFolder();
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

// Asks the program (ask: one of its exports taking a text) for a window-pixel place "x,y":
// {x, y}, or null for an empty answer.
function pennantiaCentre(ask, text) {
    if (!ask)
        return null;
    var size = lengthBytesUTF8(text) + 1;
    var asked = _malloc(size);
    stringToUTF8(text, asked, size);
    var answer = UTF8ToString(ask(asked));
    _free(asked);
    if (!answer)
        return null;
    var xy = answer.split(",").map(Number);
    return { x: xy[0], y: xy[1] };
}

// The window-pixel centre {x, y} of the button whose click calls operation on the current
// screen or an open popup, or null.
Module.pennantiaButtonCentre = function (operation) {
    return pennantiaCentre(Module._pennantia_button_centre, operation);
};

// Where the browser test taps for "category NAME", "answer right" or "switch music": {x, y} in
// window pixels, or null while that control is not there or would not take a tap.
Module.pennantiaTapTarget = function (what) {
    return pennantiaCentre(Module._pennantia_tap_target, what);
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
        try {
            if (pennantiaRestoreCopy()) {
                Module.pennantiaStorage.restored = true;
                Module.pennantiaFlush();
            }
        } catch (e) {
            console.error("storage: cannot restore the quick copy of the saved data: " + e);
        }
        removeRunDependency("pennantia-storage");
    });
});
