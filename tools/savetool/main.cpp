// savetool: reads and writes the game's enciphered save file from the command line, through
// the game's own save store (SaveGameData::Decode and Encode), so the tool reads exactly what
// the game reads and writes exactly what the game writes.
//
//   savetool decode FILE [--password P]          prints the save record as JSON
//   savetool encode [--password P] [--out FILE]  enciphers a save record read from stdin
//                                                (into FILE under the game's folder lock)
//
// Exit codes: 0 success, 1 the work failed (missing or unreadable file, wrong password,
// damaged file, bad JSON, write error), 2 the command line was wrong.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/application.hpp"
#include "engine/core/data_folder_lock.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"
#include "engine/data/json.hpp"
#include "game/persistence/data_encoder.hpp"
#include "game/persistence/save_data.hpp"
#include "game/persistence/save_game_data.hpp"

namespace {

using Games::Data::SaveData;
using Games::Data::SaveGameData;

constexpr const char* passwordVariable = "PENNANTIA_SAVE_PASSWORD";
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

const char* const helpText =
    R"(Usage:
  savetool decode FILE [--password P]
      Deciphers the save file FILE and prints the save record it holds as compact JSON,
      followed by a newline, exactly as the game reads it.
  savetool encode [--password P] [--out FILE]
      Reads a save record as JSON from standard input ({"isFirstLaunch": false,
      "playerStats": [12.5, 0]}; a missing key keeps its default, an unknown key is refused)
      and writes the save-file text (Base64, no trailing newline) to FILE, or to standard
      output without --out, exactly as the game writes it. FILE is replaced only once the
      new text is complete. Writing FILE takes the game's lock on its folder (instance.lock
      there), so while the game is running on that folder encode refuses and changes nothing.
  savetool --help
      Prints this text.

Password: --password P, or else the environment variable PENNANTIA_SAVE_PASSWORD, which
keeps the password out of the process list. --password wins when both are given. An empty
password is valid.

Exit codes: 0 success; 1 missing or unreadable file, wrong password, damaged file, bad JSON
or write error; 2 wrong command line.
)";

// A failure of the work itself (exit 1), as opposed to a usage error (exit 2).
struct Failure {
    std::string message;
};

struct UsageError {
    std::string message;
};

struct Options {
    std::string command;
    std::vector<std::string> positional;
    std::optional<std::string> password;
    std::optional<std::string> out;
    bool help = false;
};

Options parse(int argc, char** argv) {
    Options options;
    auto takeValue = [&](int& i, const std::string& arg, const std::string& name,
                         std::optional<std::string>& into) -> bool {
        std::string value;
        if (arg == name) {
            if (i + 1 >= argc)
                throw UsageError{name + " needs a value"};
            value = argv[++i];
        } else if (arg.rfind(name + "=", 0) == 0) {
            value = arg.substr(name.size() + 1);
        } else {
            return false;
        }
        if (into)
            throw UsageError{name + " given twice"};
        into = value;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (takeValue(i, arg, "--password", options.password) ||
                   takeValue(i, arg, "--out", options.out)) {
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option " + arg};
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.positional.push_back(arg);
        }
    }
    return options;
}

std::string resolvePassword(const Options& options) {
    if (options.password)
        return *options.password;
    if (const char* fromEnvironment = std::getenv(passwordVariable))
        return fromEnvironment;
    throw UsageError{std::string("no password: give --password P or set ") + passwordVariable};
}

// Prints text to standard output; a failure says why (a closed pipe, a full disk).
void print(const std::string& text) {
    std::cout << text;
    std::cout.flush();
    if (!std::cout)
        throw Failure{std::string("cannot write to standard output: ") + std::strerror(errno)};
}

int decode(const Options& options) {
    if (options.out)
        throw UsageError{"--out is for encode only"};
    if (options.positional.size() != 1)
        throw UsageError{"decode takes exactly one FILE"};
    const std::string& path = options.positional.front();
    const std::string password = resolvePassword(options);

    std::string saved;
    try {
        saved = engine::readWholeFile(path);
    } catch (const engine::FileError& error) {
        throw Failure{error.what()};
    }
    SaveData record;
    try {
        record = SaveGameData::Decode<SaveData>(saved, password, path);
    } catch (const Games::Data::CipherError& error) {
        throw Failure{"cannot decipher " + path + ": " + error.what()};
    } catch (const engine::DataError& error) {
        // A wrong password occasionally passes the padding check; the text is then not JSON.
        throw Failure{std::string("cannot decipher (wrong password or damaged data): ") +
                      error.what()};
    }
    print(engine::writeJson(record) + "\n");
    return 0;
}

// The top-level keys of text (already read as a record, so it is an object of bounded depth)
// that the save record does not have: they would be dropped without a word.
std::vector<std::string> unknownKeys(const std::string& text, SaveData record) {
    const nlohmann::json known = nlohmann::json::parse(engine::writeJson(record));
    const nlohmann::json given = nlohmann::json::parse(text);
    std::vector<std::string> unknown;
    for (auto it = given.begin(); it != given.end(); ++it)
        if (!known.contains(it.key()))
            unknown.push_back(it.key());
    return unknown;
}

int encode(const Options& options) {
    if (!options.positional.empty())
        throw UsageError{"encode reads standard input and takes no FILE (use --out FILE)"};
    const std::string password = resolvePassword(options);

    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (std::cin.bad())
        throw Failure{std::string("cannot read standard input: ") + std::strerror(errno)};

    SaveData record;
    try {
        engine::JsonReadOptions read;
        read.strict = true;
        read.source = "standard input";
        engine::readJson(input, record, read);
    } catch (const engine::DataError& error) {
        throw Failure{std::string("cannot encode: ") + error.what()};
    }
    const std::vector<std::string> unknown = unknownKeys(input, record);
    if (!unknown.empty()) {
        std::string names;
        for (const std::string& key : unknown)
            names += (names.empty() ? "'" : ", '") + key + "'";
        throw Failure{"cannot encode: standard input: the save record has no key " + names};
    }

    std::string saveText;
    try {
        saveText = SaveGameData::Encode(record, password);
    } catch (const Games::Data::CipherError& error) {
        throw Failure{std::string("cannot encipher: ") + error.what()};
    }

    if (options.out) {
        // The game's own lock on the folder: a running game would write its quit save over this
        // file, and one starting meanwhile must not take our temporary file for a left-over.
        const std::filesystem::path parent = std::filesystem::path(*options.out).parent_path();
        const std::string folder = parent.empty() ? std::string(".") : parent.string();
        std::optional<engine::DataFolderLock> lock;
        try {
            lock.emplace(folder);
        } catch (const engine::DataFolderLockError&) {
            throw Failure{"cannot write " + *options.out + ": the game is running on the folder '" +
                          folder + "'; quit it first, then try again"};
        }
        try {
            engine::writeFileAtomically(*options.out, saveText);
        } catch (const engine::FileError& error) {
            throw Failure{error.what()};
        }
    } else {
        print(saveText);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The store logs the deciphered text in development builds; the tool prints it itself.
    engine::Application::setDevelopmentBuild(false);
    engine::Log::setEcho(false);
    try {
        const Options options = parse(argc, argv);
        if (options.help) {
            std::cout << helpText;
            return 0;
        }
        if (options.command == "decode")
            return decode(options);
        if (options.command == "encode")
            return encode(options);
        if (options.command.empty())
            throw UsageError{"no command given"};
        throw UsageError{"unknown command " + options.command};
    } catch (const UsageError& error) {
        std::cerr << "savetool: " << error.message << "\nTry 'savetool --help'.\n";
        return exitUsage;
    } catch (const Failure& failure) {
        std::cerr << "savetool: " << failure.message << '\n';
        return exitFailure;
    } catch (const std::exception& error) {
        std::cerr << "savetool: " << error.what() << '\n';
        return exitFailure;
    } catch (...) {
        std::cerr << "savetool: unexpected error\n";
        return exitFailure;
    }
}
