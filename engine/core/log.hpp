#pragma once
// The engine's log: debug, plain, warning and error lines to a log file, once one is opened;
// warnings and errors also to stderr, so a run's standard error holds only what went wrong.
// Debug lines are what a developer follows a run by (the deciphered save text, the won
// screen's "Final Time"); the file marks them "debug: ". Tests capture lines with Log::Capture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void debug(std::string_view text);
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    /// Also writes every line to the file at path, starting with the lines written since the
    /// last closeFile while no file was open (the first 200 of them). The file is written over
    /// from its start and what an earlier run left after this run's lines is cut away at the
    /// first line (or at closeFile), not emptied when opened: on ext4 emptying a file costs
    /// most of a millisecond, shortening it to a line almost nothing. False when it won't open.
    static bool openFile(const std::string& path);
    /// Closes the file and forgets the lines kept for the next one.
    static void closeFile();
    /// Warnings and errors to stderr on or off (tests turn them off while they capture).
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
