// savetool: reads and writes the game's enciphered save file from the command line.
//
//   savetool decode FILE [--password P]          prints the save file's JSON text
//   savetool encode [--password P] [--out FILE]  enciphers JSON text read from stdin
//
// Exit codes: 0 success, 1 the work failed (missing or unreadable file, wrong password,
// damaged file, bad JSON, write error), 2 the command line was wrong.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/data_encoder.hpp"

namespace {

constexpr const char* passwordVariable = "PENNANTIA_SAVE_PASSWORD";
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

const char* const helpText =
    R"(Usage:
  savetool decode FILE [--password P]
      Deciphers the save file FILE and prints its JSON text, followed by a newline.
  savetool encode [--password P] [--out FILE]
      Reads JSON text from standard input, checks that it is well-formed, and writes the
      save-file text (Base64, no trailing newline) to FILE, or to standard output without
      --out. The JSON is written compactly (no spaces or line breaks), keys in input order.
      FILE is replaced only once the new text is complete.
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

std::string readFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw Failure{"cannot read " + path + ": it is a directory"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure{"cannot open " + path + ": " + std::strerror(errno)};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw Failure{"cannot read " + path};
    return content.str();
}

// Writes text to path through a temporary file beside it, so that a failed write leaves any
// existing file as it was.
void writeFileReplacing(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".savetool-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw Failure{"cannot write " + path + ": " + std::strerror(errno)};
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw Failure{"cannot write " + path};
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw Failure{"cannot write " + path + ": " + ec.message()};
    }
}

int decode(const Options& options) {
    if (options.out)
        throw UsageError{"--out is for encode only"};
    if (options.positional.size() != 1)
        throw UsageError{"decode takes exactly one FILE"};
    const std::string& path = options.positional.front();
    const std::string password = resolvePassword(options);

    const std::string saved = readFile(path);
    std::string text;
    try {
        text = Games::Data::DataEncoder::Decrypt(saved, password);
    } catch (const Games::Data::CipherError& error) {
        throw Failure{"cannot decipher " + path + ": " + error.what()};
    }
    // A wrong password occasionally passes the padding check; the text is then not JSON.
    if (!nlohmann::json::accept(text))
        throw Failure{"cannot decipher " + path +
                      ": the deciphered text is not JSON (wrong password or damaged data)"};
    std::cout << text << '\n';
    std::cout.flush();
    if (!std::cout)
        throw Failure{"cannot write to standard output"};
    return 0;
}

int encode(const Options& options) {
    if (!options.positional.empty())
        throw UsageError{"encode reads standard input and takes no FILE (use --out FILE)"};
    const std::string password = resolvePassword(options);

    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (std::cin.bad())
        throw Failure{"cannot read standard input"};

    std::string compact;
    try {
        compact = nlohmann::ordered_json::parse(input).dump();
    } catch (const nlohmann::json::exception& error) {
        throw Failure{std::string("standard input is not well-formed JSON: ") + error.what()};
    }

    std::string saveText;
    try {
        saveText = Games::Data::DataEncoder::EncryptThis(compact, password);
    } catch (const Games::Data::CipherError& error) {
        throw Failure{std::string("cannot encipher: ") + error.what()};
    }

    if (options.out) {
        writeFileReplacing(*options.out, saveText);
    } else {
        std::cout << saveText;
        std::cout.flush();
        if (!std::cout)
            throw Failure{"cannot write to standard output"};
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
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
