// libFuzzer target for the whole save-file read path: file text -> Base64 -> decipher ->
// JSON -> SaveData (SaveGameData::Decode, with the development log of the deciphered text).
// Checked properties:
//   - no crash, no sanitizer report, and no exception other than CipherError (the text does
//     not decipher) or engine::DataError (the deciphered text is not the record's JSON);
//   - a record that was read writes back and reads again to an equal record.
// The first byte picks what the rest of the input is, so that every stage is reached:
//   0: the file's text as it stands;
//   1: the plain JSON text, enciphered under the password first (exercises the JSON reader);
//   2: raw ciphertext bytes, Base64-coded first (exercises block length and padding checks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <openssl/evp.h>

#include "engine/core/application.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "game/persistence/data_encoder.hpp"
#include "game/persistence/save_data.hpp"
#include "game/persistence/save_game_data.hpp"

namespace {

constexpr const char* fuzzPassword = "fuzz-password";

std::string toBase64(const std::string& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int chars = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(chars));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);
    engine::Application::setDevelopmentBuild(true); // the deciphered text goes to the log
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Games::Data::SaveData;
    using Games::Data::SaveGameData;
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string fileText;
    switch (data[0] % 3) {
    case 0:
        fileText = rest;
        break;
    case 1:
        fileText = Games::Data::DataEncoder::EncryptThis(rest, fuzzPassword);
        break;
    default:
        fileText = toBase64(rest);
        break;
    }

    SaveData record;
    try {
        record = SaveGameData::Decode<SaveData>(fileText, fuzzPassword);
    } catch (const Games::Data::CipherError&) {
        return 0;
    } catch (const engine::DataError&) {
        return 0;
    }
    const SaveData again =
        SaveGameData::Decode<SaveData>(SaveGameData::Encode(record, fuzzPassword), fuzzPassword);
    if (!(again == record))
        std::abort();
    return 0;
}
