#pragma once
// Test helpers for the save store: a temporary persistent data folder per test, a content
// folder beside it for test assets, and ways to make writing fail (a read-only folder, a
// full disk).
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/data/asset.hpp"

namespace save_testing {

/// Makes <tmp>/pennantia-save-XXXXXX with "data" (the persistent data folder while this
/// lives) and "content" (for test assets, named by absolute path). Restores the previous
/// persistent folder, drops cached assets and removes everything when it goes.
class SaveTestFolder {
public:
    SaveTestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pennantia-save-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        base_ = pattern;
        // Reachable by an unprivileged user, so that a read-only test can run as one.
        ::chmod(base_.c_str(), 0755);
        std::filesystem::create_directories(base_ + "/content");
        previous_ = engine::Application::persistentDataPath();
        EXPECT_TRUE(engine::Application::setPersistentDataPath(data()));
        ::chmod(data().c_str(), 0755);
    }
    ~SaveTestFolder() {
        EXPECT_TRUE(engine::Application::setPersistentDataPath(previous_));
        engine::AssetStore::clear();
        std::error_code ec;
        std::filesystem::permissions(data(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(base_, ec);
    }
    SaveTestFolder(const SaveTestFolder&) = delete;
    SaveTestFolder& operator=(const SaveTestFolder&) = delete;

    std::string data() const { return base_ + "/data"; }
    std::string savePath() const { return data() + "/GameData.dat"; }
    /// The absolute path of a test asset; write it with write().
    std::string content(const std::string& name) const { return base_ + "/content/" + name; }

    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    /// The names in the persistent data folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(data()))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string base_;
    std::string previous_;
};

/// While it lives, the folder cannot be written to. Root ignores permission bits, so a test
/// run as root also drops to the unprivileged "nobody" user (effective id only) meanwhile.
/// engaged() is false when neither works; the test should then skip.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        ::chmod(folder_.c_str(), 0555);
        if (::geteuid() == 0) {
            if (::seteuid(nobody) != 0)
                return;
            dropped_ = true;
        }
        engaged_ = ::faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) != 0;
    }
    ~ReadOnlyFolder() {
        if (dropped_)
            (void)::seteuid(0);
        ::chmod(folder_.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool engaged() const { return engaged_; }

private:
    static constexpr uid_t nobody = 65534;
    std::string folder_;
    bool dropped_ = false;
    bool engaged_ = false;
};

/// While it lives, no file of this process can grow past `bytes`: a write beyond fails with
/// EFBIG, as on a full disk (the SIGXFSZ signal that would end the process is ignored).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace save_testing
