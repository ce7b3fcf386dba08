#pragma once
// Makes a file unreadable for this process while the folder around it stays writable, the way
// a file of another user (or one the system refuses to read) looks to the game: a rename over
// it would succeed, so only the code's own care keeps it. Root reads everything, so a test run
// as root also drops to the unprivileged "nobody" user (effective id only) meanwhile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace testing_support {

class UnreadableFile {
public:
    UnreadableFile(std::string file, std::string folder)
        : file_(std::move(file)), folder_(std::move(folder)) {
        ::chmod(file_.c_str(), 0000);
        ::chmod(folder_.c_str(), 0777);
        if (::geteuid() == 0) {
            if (::seteuid(kNobody) != 0)
                return;
            dropped_ = true;
        }
        const int fd = ::open(file_.c_str(), O_RDONLY);
        if (fd >= 0)
            ::close(fd);
        engaged_ = fd < 0 && ::faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) == 0;
    }
    ~UnreadableFile() { restore(); }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    /// False when this system cannot make the file unreadable; the test should then skip.
    bool engaged() const { return engaged_; }
    /// Gives the file and the folder their usual modes and this process its own user back.
    void restore() {
        if (dropped_)
            (void)::seteuid(0);
        dropped_ = false;
        ::chmod(file_.c_str(), 0644);
        ::chmod(folder_.c_str(), 0755);
    }

private:
    static constexpr uid_t kNobody = 65534;
    std::string file_;
    std::string folder_;
    bool dropped_ = false;
    bool engaged_ = false;
};

} // namespace testing_support
