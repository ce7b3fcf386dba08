#pragma once
// Where writes to the persistent data folder are made lasting. On most systems a finished file
// write already is; the web build keeps the folder in the browser's storage and copies it there
// only when asked, so it sets a flush hook, and the file functions (file_io.hpp) call written()
// after each change they make.
#include <functional>

namespace engine {

class PersistentStorage {
public:
    /// The hook run after each write (none: nothing to do). Replaces the one before.
    static void setFlushHook(std::function<void()> hook);
    /// Tells the storage that a file in the persistent folder was written or removed.
    static void written();
};

} // namespace engine
