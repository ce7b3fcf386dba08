// libFuzzer target for the save-file decipherment: arbitrary bytes go to DataEncoder::Decrypt,
// which must either throw CipherError or return a text. Two properties are checked:
//   - no crash, no sanitizer report, no exception other than CipherError;
//   - whatever Decrypt accepts enciphers back to exactly the same text (canonical Base64 and
//     a fixed IV make the format one-to-one), so nothing malformed slips through.
// An input whose first byte is odd is Base64-coded before it is deciphered, so that the
// fuzzer reaches the block-length and padding checks as easily as the Base64 checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <openssl/evp.h>

#include "game/persistence/data_encoder.hpp"

namespace {

constexpr const char* fuzzPassword = "fuzz-password";

std::string toBase64(const std::uint8_t* data, std::size_t size) {
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    const int chars = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data,
                                      static_cast<int>(size));
    text.resize(static_cast<std::size_t>(chars));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool codeFirst = (data[0] & 1) != 0;
    const std::string input = codeFirst
                                  ? toBase64(data + 1, size - 1)
                                  : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string plain;
    try {
        plain = Games::Data::DataEncoder::Decrypt(input, fuzzPassword);
    } catch (const Games::Data::CipherError&) {
        return 0;
    }
    if (Games::Data::DataEncoder::EncryptThis(plain, fuzzPassword) != input)
        std::abort();
    return 0;
}
