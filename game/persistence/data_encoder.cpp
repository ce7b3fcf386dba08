#include "game/persistence/data_encoder.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// PENNANTIA_DIRECT_CRYPTO (the web build): SHA-1 and AES through OpenSSL's block functions
// rather than its EVP interface, whose algorithm providers would bring every algorithm the
// library has into the download. The same primitives, the same bytes.
#if PENNANTIA_DIRECT_CRYPTO
#define OPENSSL_SUPPRESS_DEPRECATED // the block functions are the library's older interface
#include <openssl/aes.h>
#endif
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/sha.h>

namespace Games::Data {

namespace {

constexpr std::size_t blockSize = 16;
constexpr std::size_t sha1Size = SHA_DIGEST_LENGTH;

// The largest text handed to OpenSSL in one call: its lengths are ints, and the Base64 of
// the ciphertext must fit one as well.
constexpr std::size_t maxPlainBytes = (static_cast<std::size_t>(INT_MAX) / 4) * 3 - 2 * blockSize;
constexpr std::size_t maxBase64Chars = (static_cast<std::size_t>(INT_MAX) / 4) * 4;

[[noreturn]] void fail(CipherError::Reason reason, const std::string& message) {
#if !PENNANTIA_DIRECT_CRYPTO // the block functions report no errors
    ERR_clear_error();       // leave no stale entries on OpenSSL's per-thread error queue
#endif
    throw CipherError(reason, message);
}

// A byte buffer that wipes itself when it goes out of scope.
template <std::size_t N> struct SecretBytes {
    std::array<unsigned char, N> bytes{};
    SecretBytes() = default;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    ~SecretBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    unsigned char* data() { return bytes.data(); }
};

#if PENNANTIA_DIRECT_CRYPTO
// SHA-1 for the key derivation, on one state wiped after every digest.
class Sha1 {
public:
    Sha1() = default;
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;
    ~Sha1() { OPENSSL_cleanse(&state_, sizeof state_); }

    void digest(const void* data, std::size_t size, unsigned char* out) {
        if (SHA1_Init(&state_) != 1 || SHA1_Update(&state_, data, size) != 1 ||
            SHA1_Final(out, &state_) != 1)
            fail(CipherError::Reason::LibraryFailure, "SHA-1 computation failed");
    }

private:
    SHA_CTX state_{};
};
#else
// SHA-1 for the key derivation: one digest context reused for all 101 digests of a key.
// With OpenSSL 3 the algorithm is fetched once per key; passing EVP_sha1() to every digest
// would look it up again each time, which costs more than the digest itself.
class Sha1 {
public:
    Sha1() : ctx_(EVP_MD_CTX_new()) {
#if OPENSSL_VERSION_NUMBER >= 0x30000000L
        fetched_ = EVP_MD_fetch(nullptr, "SHA1", nullptr);
        md_ = fetched_;
#else
        md_ = EVP_sha1();
#endif
        if (!ctx_ || !md_) {
            release();
            fail(CipherError::Reason::LibraryFailure, "SHA-1 is not available");
        }
    }
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;
    ~Sha1() {
        release();
    }

    void digest(const void* data, std::size_t size, unsigned char* out) {
        unsigned int written = 0;
        if (EVP_DigestInit_ex(ctx_, md_, nullptr) != 1 || EVP_DigestUpdate(ctx_, data, size) != 1 ||
            EVP_DigestFinal_ex(ctx_, out, &written) != 1 || written != sha1Size)
            fail(CipherError::Reason::LibraryFailure, "SHA-1 computation failed");
    }

private:
    void release() {
        EVP_MD_CTX_free(ctx_); // also wipes the digest state
#if OPENSSL_VERSION_NUMBER >= 0x30000000L
        EVP_MD_free(fetched_);
#endif
    }

    EVP_MD_CTX* ctx_ = nullptr;
    const EVP_MD* md_ = nullptr;
#if OPENSSL_VERSION_NUMBER >= 0x30000000L
    EVP_MD* fetched_ = nullptr;
#endif
};

#endif

// The save-file key: B = SHA-1 applied 99 times to the password, K1 = SHA-1(B),
// K2 = SHA-1('1' || B), key = K1 || first (KeyBytes - 20) bytes of K2.
template <std::size_t KeyBytes>
void deriveKey(const std::string& password, SecretBytes<KeyBytes>& key) {
    static_assert(KeyBytes > sha1Size && KeyBytes <= 2 * sha1Size);
    Sha1 sha1;
    SecretBytes<sha1Size> b;
    SecretBytes<sha1Size> next;
    sha1.digest(password.data(), password.size(), b.data());
    for (int round = 1; round < 99; ++round) {
        sha1.digest(b.data(), sha1Size, next.data());
        b.bytes = next.bytes;
    }
    sha1.digest(b.data(), sha1Size, key.data()); // K1

    SecretBytes<1 + sha1Size> extended;
    extended.bytes[0] = 0x31;
    std::copy(b.bytes.begin(), b.bytes.end(), extended.bytes.begin() + 1);
    SecretBytes<sha1Size> k2;
    sha1.digest(extended.data(), extended.bytes.size(), k2.data());
    std::copy(k2.bytes.begin(), k2.bytes.begin() + (KeyBytes - sha1Size),
              key.bytes.begin() + sha1Size);
}

#if PENNANTIA_DIRECT_CRYPTO
// AES-256-CBC with PKCS#7 padding on a key schedule wiped when it goes.
struct AesKey {
    AES_KEY schedule{};
    AesKey() = default;
    AesKey(const AesKey&) = delete;
    AesKey& operator=(const AesKey&) = delete;
    ~AesKey() { OPENSSL_cleanse(&schedule, sizeof schedule); }
};

std::vector<unsigned char> encipherCbc(const unsigned char* key, int keyBits,
                                       const unsigned char* iv, const std::string& plain) {
    AesKey aes;
    if (AES_set_encrypt_key(key, keyBits, &aes.schedule) != 0)
        fail(CipherError::Reason::LibraryFailure, "cannot set up AES-256-CBC");
    // PKCS#7: 1 to 16 bytes, each holding their count; a whole block when the text fills its
    // last one.
    const std::size_t pad = blockSize - plain.size() % blockSize;
    std::vector<unsigned char> padded(plain.begin(), plain.end());
    padded.insert(padded.end(), pad, static_cast<unsigned char>(pad));
    std::vector<unsigned char> cipher(padded.size());
    std::array<unsigned char, blockSize> chain{};
    std::copy(iv, iv + blockSize, chain.begin());
    AES_cbc_encrypt(padded.data(), cipher.data(), padded.size(), &aes.schedule, chain.data(),
                    AES_ENCRYPT);
    OPENSSL_cleanse(padded.data(), padded.size());
    return cipher;
}

std::string decipherCbc(const unsigned char* key, int keyBits, const unsigned char* iv,
                        const std::vector<unsigned char>& cipher) {
    AesKey aes;
    if (AES_set_decrypt_key(key, keyBits, &aes.schedule) != 0)
        fail(CipherError::Reason::LibraryFailure, "cannot set up AES-256-CBC");
    std::string plain(cipher.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    std::array<unsigned char, blockSize> chain{};
    std::copy(iv, iv + blockSize, chain.begin());
    AES_cbc_encrypt(cipher.data(), out, cipher.size(), &aes.schedule, chain.data(), AES_DECRYPT);
    const std::size_t pad = out[cipher.size() - 1];
    bool good = pad >= 1 && pad <= blockSize;
    for (std::size_t i = 0; good && i < pad; ++i)
        good = out[cipher.size() - 1 - i] == pad;
    if (!good) {
        OPENSSL_cleanse(plain.data(), plain.size());
        fail(CipherError::Reason::BadPadding, "bad padding (wrong password or damaged data)");
    }
    OPENSSL_cleanse(plain.data() + plain.size() - pad, pad);
    plain.resize(plain.size() - pad);
    return plain;
}
#else
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

CipherContext newCipherContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        fail(CipherError::Reason::LibraryFailure, "cannot create a cipher context");
    return ctx;
}

#endif

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Checks that text is canonical standard Base64 and returns how many '=' end it.
// EVP_DecodeBlock skips whitespace and ignores padding, so the checks happen here.
std::size_t checkCanonicalBase64(const std::string& text) {
    if (text.size() > maxBase64Chars)
        fail(CipherError::Reason::TooLarge, "not Base64: text is too long");
    if (text.size() % 4 != 0)
        fail(CipherError::Reason::NotBase64,
             "not Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataChars = text.size() - padding;
    for (std::size_t i = 0; i < dataChars; ++i) {
        if (base64Value(static_cast<unsigned char>(text[i])) < 0)
            fail(CipherError::Reason::NotBase64,
                 "not Base64: invalid character at offset " + std::to_string(i));
    }
    if (padding > 0) {
        // The last data character carries 4 (two '=') or 2 (one '=') unused low bits,
        // which canonical Base64 leaves at zero.
        const int last = base64Value(static_cast<unsigned char>(text[dataChars - 1]));
        const int unusedMask = padding == 2 ? 0x0f : 0x03;
        if ((last & unusedMask) != 0)
            fail(CipherError::Reason::NotBase64, "not Base64: non-zero bits before the padding");
    }
    return padding;
}

} // namespace

std::string DataEncoder::EncryptThis(const std::string& m_data, const std::string& password) {
    if (m_data.size() > maxPlainBytes)
        fail(CipherError::Reason::TooLarge, "text is too long to encipher");

    SecretBytes<Keysize / 8> key;
    deriveKey(password, key);
    const auto* iv = reinterpret_cast<const unsigned char*>(initVector.data());

#if PENNANTIA_DIRECT_CRYPTO
    const std::vector<unsigned char> cipher = encipherCbc(key.data(), Keysize, iv, m_data);
    const std::size_t cipherSize = cipher.size();
#else
    CipherContext ctx = newCipherContext();
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv) != 1)
        fail(CipherError::Reason::LibraryFailure, "cannot set up AES-256-CBC");

    std::vector<unsigned char> cipher(m_data.size() + blockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_EncryptUpdate(ctx.get(), cipher.data(), &written,
                          reinterpret_cast<const unsigned char*>(m_data.data()),
                          static_cast<int>(m_data.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipher.data() + written, &finalWritten) != 1)
        fail(CipherError::Reason::LibraryFailure, "AES-256-CBC encipherment failed");
    const std::size_t cipherSize = static_cast<std::size_t>(written + finalWritten);
#endif

    std::string text(4 * ((cipherSize + 2) / 3) + 1, '\0'); // EVP_EncodeBlock adds a NUL
    const int chars = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), cipher.data(),
                                      static_cast<int>(cipherSize));
    text.resize(static_cast<std::size_t>(chars));
    return text;
}

std::string DataEncoder::Decrypt(const std::string& encryptedText, const std::string& password) {
    const std::size_t padding = checkCanonicalBase64(encryptedText);

    std::vector<unsigned char> cipher(encryptedText.size() / 4 * 3);
    if (!encryptedText.empty()) {
        const int decoded = EVP_DecodeBlock(
            cipher.data(), reinterpret_cast<const unsigned char*>(encryptedText.data()),
            static_cast<int>(encryptedText.size()));
        if (decoded < 0 || static_cast<std::size_t>(decoded) != cipher.size())
            fail(CipherError::Reason::NotBase64, "not Base64: decoding failed");
    }
    cipher.resize(cipher.size() - padding); // DecodeBlock counts the padding as zero bytes

    if (cipher.empty())
        fail(CipherError::Reason::BadLength, "ciphertext is empty");
    if (cipher.size() % blockSize != 0)
        fail(CipherError::Reason::BadLength, "ciphertext length is not a multiple of 16");

    SecretBytes<Keysize / 8> key;
    deriveKey(password, key);
    const auto* iv = reinterpret_cast<const unsigned char*>(initVector.data());

#if PENNANTIA_DIRECT_CRYPTO
    std::string plain = decipherCbc(key.data(), Keysize, iv, cipher);
#else
    CipherContext ctx = newCipherContext();
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv) != 1)
        fail(CipherError::Reason::LibraryFailure, "cannot set up AES-256-CBC");

    std::string plain(cipher.size() + blockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), out, &written, cipher.data(),
                          static_cast<int>(cipher.size())) != 1) {
        OPENSSL_cleanse(plain.data(), plain.size());
        fail(CipherError::Reason::LibraryFailure, "AES-256-CBC decipherment failed");
    }
    int finalWritten = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), out + written, &finalWritten) != 1) {
        OPENSSL_cleanse(plain.data(), plain.size());
        fail(CipherError::Reason::BadPadding, "bad padding (wrong password or damaged data)");
    }
    // Wipe the unused tail before shrinking so no stray plain bytes stay in the buffer.
    const std::size_t plainSize = static_cast<std::size_t>(written + finalWritten);
    OPENSSL_cleanse(plain.data() + plainSize, plain.size() - plainSize);
    plain.resize(plainSize);
#endif
    return plain;
}

} // namespace Games::Data
