#include "game/persistence/data_encoder.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "engine/core/data_folder_lock.hpp"

using Games::Data::CipherError;
using Games::Data::DataEncoder;

namespace {

std::string toBase64(const std::string& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int chars = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(chars));
    return text;
}

std::string fromBase64(const std::string& text) {
    std::string bytes(text.size() / 4 * 3, '\0');
    EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    bytes.resize(bytes.size() - padding);
    return bytes;
}

// Runs Decrypt and returns the reason it failed; fails the test if it did not throw.
CipherError::Reason decryptFailure(const std::string& text, const std::string& password) {
    try {
        DataEncoder::Decrypt(text, password);
    } catch (const CipherError& error) {
        return error.reason();
    }
    ADD_FAILURE() << "Decrypt accepted \"" << text << "\"";
    return CipherError::Reason::LibraryFailure;
}

const std::string saveRecord = R"({"isFirstLaunch":false,"playerStats":[12.5,0]})";

} // namespace

// Expected texts were made outside this code base with the openssl command-line tool: the key
// from `openssl dgst -sha1 -binary` chained 100 times (K1) and once more over '1' followed by
// the 99th digest (K2), then `openssl enc -aes-256-cbc -K <K1||K2[0..12)> -iv <hex of the IV>
// -base64 -A`. A fault anywhere in the derivation, the IV or the padding changes them.
TEST(DataEncoderTest, MatchesKnownAnswers) {
    struct Case {
        const char* password;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"pennant-test", saveRecord,
         "BLwBEkpvlijGP000CMfxaVmFgTqRUgZ4HWXVbB+xI/AcexMdYQrkJZ6VULIWvFwv"},
        {"", "", "UVBTWZR8D6e1R9yTDh14Aw=="},
        {"Schlagmal", "F\xc3\xa4nger \xe2\x9a\xbe \xe4\xb8\x89\xe5\xa1\x81",
         "kGXmoKTyRr8lVlUFhmfFuqMecIYFI0yuHz0DqQBS8iw="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("password \"") + c.password + "\"");
        EXPECT_EQ(DataEncoder::EncryptThis(c.text, c.password), c.expected);
        EXPECT_EQ(DataEncoder::Decrypt(c.expected, c.password), c.text);
    }
}

// The ciphertext is the plain length rounded up to the next whole block, a full padding block
// when the text fills its blocks exactly.
TEST(DataEncoderTest, CiphertextIsPlainTextPaddedToWholeBlocks) {
    struct Case {
        std::size_t plainBytes;
        std::size_t base64Chars;
        const char* ending; // the padding characters the Base64 ends with
    };
    const Case cases[] = {
        {0, 24, "=="}, {1, 24, "=="}, {15, 24, "=="}, {16, 44, "="},  {17, 44, "="},
        {31, 44, "="}, {32, 64, ""},  {47, 64, ""},   {48, 88, "=="}, {300, 408, "=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("plain bytes " + std::to_string(c.plainBytes));
        const std::string text(c.plainBytes, 'x');
        const std::string enciphered = DataEncoder::EncryptThis(text, "pw");
        EXPECT_EQ(enciphered.size(), c.base64Chars);
        const std::string ending(c.ending);
        const std::size_t padding = enciphered.size() - enciphered.find_last_not_of('=') - 1;
        EXPECT_EQ(padding, ending.size()) << enciphered;
        EXPECT_EQ(fromBase64(enciphered).size(), (c.plainBytes / 16 + 1) * 16);
        EXPECT_EQ(DataEncoder::Decrypt(enciphered, "pw"), text);
    }
}

TEST(DataEncoderTest, RoundTripsAnyBytesUnderAnyPassword) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.push_back(static_cast<char>(b));
    std::string large;
    std::mt19937 random(7);
    for (int i = 0; i < 10000; ++i)
        large.push_back(static_cast<char>(random() & 0xff));

    const std::string texts[] = {
        "",
        saveRecord,
        "\xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8f\x86 \xe4\xb8\x80\xe5\x9e\x92", // été — 🏆 一塁
        std::string("nul\0inside\0", 11),
        allBytes,
        large,
    };
    const std::string passwords[] = {"", "pennant-test", "p\xc3\xa4sswort", std::string(200, 'k')};
    for (const std::string& password : passwords) {
        for (const std::string& text : texts) {
            SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes, password of " +
                         std::to_string(password.size()));
            EXPECT_EQ(DataEncoder::Decrypt(DataEncoder::EncryptThis(text, password), password),
                      text);
        }
    }
}

TEST(DataEncoderTest, SameInputGivesSameOutputAndPasswordsMatter) {
    const std::string first = DataEncoder::EncryptThis(saveRecord, "alpha");
    EXPECT_EQ(DataEncoder::EncryptThis(saveRecord, "alpha"), first);
    EXPECT_NE(DataEncoder::EncryptThis(saveRecord, "alphb"), first);
    EXPECT_NE(DataEncoder::EncryptThis(saveRecord, "alpha "), first);
    EXPECT_NE(DataEncoder::EncryptThis(saveRecord, ""), first);
    // The password is taken as bytes: a NUL inside it is not the end.
    EXPECT_NE(DataEncoder::EncryptThis(saveRecord, std::string("alpha\0x", 7)),
              DataEncoder::EncryptThis(saveRecord, std::string("alpha\0y", 7)));
}

// A wrong password nearly always fails the padding check. When it happens to pass, the text
// returned must still not be the original.
TEST(DataEncoderTest, WrongPasswordNeverYieldsTheOriginal) {
    const std::string enciphered = DataEncoder::EncryptThis(saveRecord, "right");
    int paddingFailures = 0;
    for (int i = 0; i < 64; ++i) {
        const std::string wrong = "wrong-" + std::to_string(i);
        try {
            EXPECT_NE(DataEncoder::Decrypt(enciphered, wrong), saveRecord) << wrong;
        } catch (const CipherError& error) {
            EXPECT_EQ(error.reason(), CipherError::Reason::BadPadding);
            EXPECT_STREQ(error.what(), "bad padding (wrong password or damaged data)");
            ++paddingFailures;
        }
    }
    EXPECT_GT(paddingFailures, 48);
    EXPECT_EQ(decryptFailure(enciphered, ""), CipherError::Reason::BadPadding);
}

TEST(DataEncoderTest, RejectsTextThatIsNotCanonicalBase64) {
    const std::string valid =
        DataEncoder::EncryptThis("sixteen bytes!!!", "pw"); // 44 chars, one '='
    const std::string cases[] = {
        "not base64!",
        "@@@@",
        valid + "\n",                                 // trailing line break
        valid.substr(0, 20) + " " + valid.substr(21), // space in place of a character
        " " + valid.substr(1),
        valid.substr(0, 43), // length not a multiple of 4
        "A===",              // too much padding
        "====",
        "=AAA", // padding at the start
        "AA=A", // padding in the middle
        "AAAA=AAA",
        "AAB=",                     // unused bits set before one '='
        "AB==",                     // unused bits set before two '='
        "-_AAAAAAAAAAAAAAAAAAAAAA", // URL-safe alphabet
        std::string("AAA\0", 4),
        "AAA\x80",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("text \"" + text + "\"");
        try {
            DataEncoder::Decrypt(text, "pw");
            ADD_FAILURE() << "accepted";
        } catch (const CipherError& error) {
            EXPECT_EQ(error.reason(), CipherError::Reason::NotBase64);
            EXPECT_EQ(std::string(error.what()).rfind("not Base64", 0), 0u) << error.what();
        }
    }
}

TEST(DataEncoderTest, RejectsCiphertextThatIsNotWholeBlocks) {
    for (std::size_t bytes : {0, 1, 15, 17, 31, 33}) {
        SCOPED_TRACE(std::to_string(bytes) + " bytes");
        try {
            DataEncoder::Decrypt(toBase64(std::string(bytes, '\x5a')), "pw");
            ADD_FAILURE() << "accepted";
        } catch (const CipherError& error) {
            EXPECT_EQ(error.reason(), CipherError::Reason::BadLength);
            if (bytes > 0) {
                EXPECT_STREQ(error.what(), "ciphertext length is not a multiple of 16");
            }
        }
    }
}

// CBC lets a change to the first ciphertext block steer the last plain byte of the second,
// so each case below sets the final padding byte of a two-block ciphertext to a chosen value.
// The plain text fills one block, so the final byte was 0x10 before the change.
TEST(DataEncoderTest, ChecksPaddingAndStripsExactlyThePaddingLength) {
    const std::string plain = "0123456789abcdef";
    const std::string cipher = fromBase64(DataEncoder::EncryptThis(plain, "pw"));
    ASSERT_EQ(cipher.size(), 32u);

    struct Case {
        std::uint8_t finalByte; // what the deciphered last byte becomes
        bool accepted;
    };
    const Case cases[] = {
        {0x10, true},                 // untouched
        {0x01, true},                 // one byte of padding: the other 15 padding bytes become text
        {0x00, false},                // zero is no padding length
        {0x11, false},                // longer than a block
        {0xff, false}, {0x02, false}, // the byte before is 0x10, not 0x02
        {0x0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("final byte " + std::to_string(c.finalByte));
        std::string changed = cipher;
        changed[15] = static_cast<char>(changed[15] ^ 0x10 ^ c.finalByte);
        const std::string text = toBase64(changed);
        if (!c.accepted) {
            EXPECT_EQ(decryptFailure(text, "pw"), CipherError::Reason::BadPadding);
            continue;
        }
        const std::string result = DataEncoder::Decrypt(text, "pw");
        ASSERT_EQ(result.size(), 32u - c.finalByte);
        if (c.finalByte == 0x10)
            EXPECT_EQ(result, plain);
        else
            EXPECT_EQ(result.substr(16), std::string(15, '\x10'));
    }
}

TEST(DataEncoderTest, DamagedFileFailsThePaddingCheck) {
    const std::string text = DataEncoder::EncryptThis(saveRecord, "pw");
    std::string cipher = fromBase64(text);
    cipher.back() = static_cast<char>(cipher.back() ^ 0x01); // a damaged last block
    EXPECT_EQ(decryptFailure(toBase64(cipher), "pw"), CipherError::Reason::BadPadding);
}

// The save-file tool, run as a program. It is looked up beside this test program in the
// build tree (tests/ and tools/ are sibling folders there).
namespace {

std::filesystem::path savetoolPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return self.parent_path().parent_path() / "tools" / "savetool";
}

class SavetoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = savetoolPath();
        if (tool_.empty() || !std::filesystem::exists(tool_))
            GTEST_SKIP() << "savetool is not built beside this test program";
        dir_ = std::filesystem::temp_directory_path() /
               ("savetool_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs savetool with args (shell words) and returns its exit code; stdout and stderr
    // land in out_ and err_.
    int run(const std::string& args, const std::string& stdinText = "",
            const std::string& environment = "env -u PENNANTIA_SAVE_PASSWORD") {
        write("stdin.txt", stdinText);
        const std::string command = environment + " '" + tool_.string() + "' " + args + " <'" +
                                    path("stdin.txt") + "' >'" + path("stdout.txt") + "' 2>'" +
                                    path("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        out_ = read("stdout.txt");
        err_ = read("stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path tool_;
    std::filesystem::path dir_;
    std::string out_;
    std::string err_;
};

} // namespace

TEST_F(SavetoolTest, EncodeWritesTheGamesFormatAndDecodeReadsItBack) {
    ASSERT_EQ(run("encode --password pennant-test --out '" + path("GameData.dat") + "'",
                  "{ \"isFirstLaunch\": false,\n  \"playerStats\": [12.5, 0] }\n"),
              0)
        << err_;
    // Compact JSON, enciphered exactly as the game does it, with no line break after it.
    EXPECT_EQ(read("GameData.dat"), DataEncoder::EncryptThis(saveRecord, "pennant-test"));

    ASSERT_EQ(run("decode '" + path("GameData.dat") + "' --password pennant-test"), 0) << err_;
    EXPECT_EQ(out_, saveRecord + "\n");

    // The same, with the password from the environment and the text on stdout.
    ASSERT_EQ(run("encode", saveRecord, "PENNANTIA_SAVE_PASSWORD=pennant-test"), 0) << err_;
    EXPECT_EQ(out_, DataEncoder::EncryptThis(saveRecord, "pennant-test"));
}

// The game holds its data folder with the same lock for as long as it runs: encode into that
// folder refuses, saying why, and leaves the game's file as it was; once the game has quit it
// writes.
TEST_F(SavetoolTest, EncodeRefusesAFolderTheGameIsRunningOnAndWritesOnceItHasQuit) {
    const std::string game = DataEncoder::EncryptThis(saveRecord, "pw");
    write("GameData.dat", game);
    const std::string encode = "encode --password pw --out '" + path("GameData.dat") + "'";
    const std::string record = "{\"isFirstLaunch\": true, \"playerStats\": [3]}";
    {
        engine::DataFolderLock running(dir_.string());
        ASSERT_TRUE(running.held());
        EXPECT_EQ(run(encode, record), 1);
        EXPECT_NE(err_.find("the game is running on the folder '" + dir_.string() + "'"),
                  std::string::npos)
            << err_;
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_EQ(read("GameData.dat"), game);
    }
    ASSERT_EQ(run(encode, record), 0) << err_;
    ASSERT_EQ(run("decode '" + path("GameData.dat") + "' --password pw"), 0) << err_;
    EXPECT_EQ(out_, "{\"isFirstLaunch\":true,\"playerStats\":[3]}\n");
}

TEST_F(SavetoolTest, FailuresGiveOneMessageAndExitCode) {
    write("GameData.dat", DataEncoder::EncryptThis(saveRecord, "right"));
    write("random.dat", "\x13\x88\xfe garbage");
    const std::string deep = "{\"playerStats\":" + std::string(100000, '[') + "}";
    write("deep.dat", DataEncoder::EncryptThis(deep, "right"));
    write("other.dat", DataEncoder::EncryptThis(R"({"playerStats":"none"})", "right"));
    const std::string saved = path("GameData.dat");
    std::string manyTimes = "{\"playerStats\":[1";
    for (int i = 0; i < 400; ++i)
        manyTimes += ",12.25";
    manyTimes += "]}";
    struct Case {
        std::string args;
        std::string stdinText;
        int exitCode;
        const char* message; // part of what stderr must say
        std::string environment = "env -u PENNANTIA_SAVE_PASSWORD";
    };
    const Case cases[] = {
        // Read and written through the game's own store: refused as the game refuses it.
        {"decode '" + path("deep.dat") + "' --password right", "", 1, "nested more than"},
        {"encode --password right", deep, 1, "nested more than"},
        {"decode '" + path("other.dat") + "' --password right", "", 1, "field 'playerStats'"},
        {"encode --password right", R"({"playerStats":[1],"bestTimes":[2]})", 1,
         "no key 'bestTimes'"},
        // A write that fails says why.
        {"encode --password right --out '" + path("none/GameData.dat") + "'", saveRecord, 1,
         "No such file or directory"},
        // No file may grow past one block (512 or 1024 bytes): room for the message only.
        {"encode --password right --out '" + path("full.dat") + "'", manyTimes, 1, "File too large",
         "trap '' XFSZ; ulimit -f 1; env -u PENNANTIA_SAVE_PASSWORD"},
        {"decode '" + saved + "' --password wrong", "", 1, "wrong password"},
        {"decode '" + path("random.dat") + "' --password right", "", 1, "not Base64"},
        {"decode '" + path("missing.dat") + "' --password right", "", 1, "cannot open"},
        {"decode '" + dir_.string() + "' --password right", "", 1, "directory"},
        {"encode --password right", "{\"isFirstLaunch\": fals", 1, "not valid JSON"},
        {"encode --password right --out '" + saved + "'", "[1,2", 1, "not valid JSON"},
        {"", "", 2, "no command"},
        {"unpack x --password right", "", 2, "unknown command"},
        {"decode --password right", "", 2, "exactly one FILE"},
        {"decode '" + saved + "'", "", 2, "no password"},
        {"decode '" + saved + "' --password", "", 2, "needs a value"},
        {"encode --password a --colour", "{}", 2, "unknown option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("savetool " + c.args);
        EXPECT_EQ(run(c.args, c.stdinText, c.environment), c.exitCode);
        EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), c.exitCode == 2 ? 2 : 1) << err_;
        EXPECT_TRUE(out_.empty()) << out_;
    }
    // The failed encode left the existing save file as it was.
    EXPECT_EQ(read("GameData.dat"), DataEncoder::EncryptThis(saveRecord, "right"));
}
