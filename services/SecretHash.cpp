/*
 * Turns secrets into salted PBKDF2 texts and session tokens into SHA-256 digests, with OpenSSL
 * doing the cryptography. Hash packs scheme, rounds, salt and derived bytes into one text; Verify
 * takes it apart and derives again with the rounds and salt found there, so it needs no setting
 * from outside. A failure inside OpenSSL throws, while a malformed stored text just gives false.
 */
#include "services/SecretHash.h"

#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/Base64.h"

namespace {
constexpr const char* Scheme = "pbkdf2-sha256";
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

std::string RandomBytes(int count)
{
    std::string bytes(static_cast<std::size_t>(count), '\0');
    // RAND_bytes returns 1 only on success; otherwise the buffer may still hold its zeros, which
    // must never go out as a salt or token.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw std::runtime_error("the system's random source failed");
    return bytes;
}

std::string Derive(const std::string& secret, const std::string& salt, int iterations)
{
    std::string hash(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), HashBytes, reinterpret_cast<unsigned char*>(hash.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return hash;
}

std::string Hex(const std::string& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    // The cast keeps bytes from 0x80 up from becoming negative indexes. 0xAF gives 10 and 15, so
    // "af".
    for (const char c : bytes) {
        text += Digits[static_cast<unsigned char>(c) >> 4];
        text += Digits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}
}

std::string SecretHash::Hash(const std::string& secret, int iterations)
{
    const std::string salt = RandomBytes(SaltBytes);
    return std::string(Scheme) + "$" + std::to_string(iterations) + "$" + Base64::Encode(salt) + "$" +
           Base64::Encode(Derive(secret, salt, iterations));
}

bool SecretHash::Verify(const std::string& secret, const std::string& stored)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = stored.find('$', start)) != std::string::npos; start = end + 1)
        parts.push_back(stored.substr(start, end - start));
    parts.push_back(stored.substr(start));
    // Nine digits at most, 999999999, fit an int, so stoi can not throw.
    if (parts.size() != 4 || parts[0] != Scheme || parts[1].empty() || parts[1].size() > 9 ||
        parts[1].find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int iterations = std::stoi(parts[1]);
    const std::optional<std::string> salt = Base64::Decode(parts[2]);
    const std::optional<std::string> hash = Base64::Decode(parts[3]);
    // The length must be settled here, as the comparison reads HashBytes bytes from both sides.
    if (iterations < 1 || !salt || !hash || hash->size() != HashBytes)
        return false;
    const std::string derived = Derive(secret, *salt, iterations);
    return CRYPTO_memcmp(derived.data(), hash->data(), HashBytes) == 0;
}

std::string SecretHash::NewToken() { return Hex(RandomBytes(32)); }

// No salt here: equal tokens must give equal hashes, because sessions are looked up by this text.
std::string SecretHash::TokenHash(const std::string& token)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(std::string(reinterpret_cast<const char*>(digest), length));
}
