#include "engine/core/log.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace engine {
namespace {
std::ofstream g_file;
std::string g_path;
bool g_uncut = false; // an earlier run's lines may follow this run's in the file
bool g_echo = true;
// Lines written since the last closeFile while no file was open: the start-up steps that come
// before the log file can be opened (taking the data folder) still reach it.
constexpr std::size_t kMostEarlyLines = 200;
std::vector<LogLine> g_early;
Log::Capture* g_capture = nullptr;

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug: ";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    default:
        return "";
    }
}

// Cuts the file to what this run wrote to it.
void cut() {
    if (!g_file.is_open() || !g_uncut)
        return;
    g_uncut = false;
    g_file.flush();
    const std::streamoff written = g_file.tellp();
    std::error_code ec;
    if (written >= 0 &&
        std::filesystem::file_size(g_path, ec) > static_cast<std::uintmax_t>(written))
        std::filesystem::resize_file(g_path, static_cast<std::uintmax_t>(written), ec);
}
} // namespace

void Log::debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    for (Capture* c = g_capture; c; c = c->outer_)
        c->lines_.push_back({level, std::string(text)});
    if (g_echo && level >= LogLevel::Warning)
        std::cerr << prefix(level) << text << '\n';
    if (g_file.is_open()) {
        g_file << prefix(level) << text << '\n';
        g_file.flush();
        cut();
    } else if (g_early.size() < kMostEarlyLines) {
        g_early.push_back({level, std::string(text)});
    }
}

bool Log::openFile(const std::string& path) {
    if (g_file.is_open()) {
        cut();
        g_file.close();
    }
    // Written over from the start, not emptied (see log.hpp); a new file when there is none.
    g_file.open(path, std::ios::in | std::ios::out);
    g_uncut = g_file.is_open();
    if (!g_file.is_open())
        g_file.open(path, std::ios::out | std::ios::trunc);
    if (!g_file.is_open())
        return false;
    g_path = path;
    for (const LogLine& line : g_early)
        g_file << prefix(line.level) << line.text << '\n';
    g_file.flush();
    if (!g_early.empty())
        cut();
    g_early.clear();
    return true;
}

void Log::closeFile() {
    if (g_file.is_open()) {
        cut();
        g_file.close();
    }
    g_early.clear();
}

void Log::setEcho(bool on) {
    g_echo = on;
}

Log::Capture::Capture() : outer_(g_capture) {
    g_capture = this;
}

Log::Capture::~Capture() {
    // Captures end in reverse order of creation; unlink this one wherever it sits.
    Capture** link = &g_capture;
    // Walks the links, not the nodes, so removing the head and removing an inner capture are the
    // same assignment.
    while (*link && *link != this)
        link = &(*link)->outer_;
    if (*link)
        *link = outer_;
}

int Log::Capture::count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

bool Log::Capture::contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

std::string Log::Capture::text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += prefix(line.level);
        out += line.text;
        out += '\n';
    }
    return out;
}

} // namespace engine
