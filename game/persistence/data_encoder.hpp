#pragma once
// The save-file cipher: turns a text into AES-256-CBC ciphertext coded as Base64 and back,
// under a password. The cipher, the fixed initialisation vector and the SHA-1 key derivation
// together make up the save-file format, so none of them may change without breaking every
// existing save file.
#include <stdexcept>
#include <string>
#include <string_view>

namespace Games::Data {

/// Raised by DataEncoder when a text cannot be enciphered or deciphered. what() names the
/// cause and never contains the password, the key or any plain text.
class CipherError : public std::runtime_error {
public:
    enum class Reason {
        NotBase64,     // the enciphered text is not canonical Base64
        BadLength,     // the ciphertext is empty or not a whole number of 16-byte blocks
        BadPadding,    // the last block has no valid PKCS#7 padding: wrong password or damage
        TooLarge,      // the text is larger than the cipher library takes in one call
        LibraryFailure // OpenSSL itself reported an error
    };

    CipherError(Reason reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}

    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

/// Static save-file cipher. Stateless: every call derives its key and sets up its cipher
/// afresh, so it may be called from any thread. Keys and intermediate plain text are wiped
/// from memory after use.
///
/// Format: AES-256 in CBC mode with PKCS#7 padding; the IV is the 16 ASCII bytes of
/// initVector taken as they stand; the key is K1 || K2[0..12) where B is SHA-1 applied 99
/// times to the password's bytes, K1 = SHA-1(B) and K2 = SHA-1(0x31 || B) (PBKDF1-SHA1 with
/// no salt and 100 iterations, extended past 20 bytes by the second digest); the ciphertext is
/// coded as standard Base64 with padding and no line breaks.
class DataEncoder {
public:
    DataEncoder() = delete;

    /// Enciphers the bytes of m_data (UTF-8) under password; returns the Base64 text, which
    /// always decodes to 16 to 16 + m_data.size() bytes, a multiple of 16. The same text and
    /// password always give the same result.
    static std::string EncryptThis(const std::string& m_data, const std::string& password);

    /// Deciphers a text made by EncryptThis under the same password and returns the original
    /// bytes whole. Throws CipherError when encryptedText is not canonical Base64 (no
    /// whitespace, padding only at the end, unused bits zero), when the ciphertext is not a
    /// positive multiple of 16 bytes, or when the padding is invalid. A wrong password usually
    /// fails the padding check; rarely it yields meaningless bytes instead, which the caller's
    /// reading of the text then rejects.
    static std::string Decrypt(const std::string& encryptedText, const std::string& password);

private:
    static constexpr std::string_view initVector = "aG9sZG92ZXJwaW4=";
    static constexpr int Keysize = 256; // bits

    static_assert(initVector.size() == 16, "the IV is one AES block");
    static_assert(Keysize % 8 == 0);
};

} // namespace Games::Data
