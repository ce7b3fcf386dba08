#pragma once
// The engine's log: plain, warning and error lines to stderr and, once a file is opened, to a
// log file. Tests capture lines with Log::Capture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    /// Also appends every line to the file at path (truncated first), starting with the lines
    /// written since the last closeFile while no file was open (the first 200 of them). False
    /// when it won't open.
    static bool openFile(const std::string& path);
    /// Closes the file and forgets the lines kept for the next one.
    static void closeFile();
    /// Lines to stderr on or off (tests turn them off while they capture).
    static void setEcho(bool on);

    /// Collects every line written while it lives; nests.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogLine>& lines() const { return lines_; }
        /// Lines of this level holding the fragment.
        int count(LogLevel level, std::string_view fragment = {}) const;
        bool contains(std::string_view fragment) const;
        std::string text() const;

    private:
        friend class Log;
        std::vector<LogLine> lines_;
        Capture* outer_;
    };
};

} // namespace engine
