#pragma once
#include <string>

// Account secrets are kept only as slow salted hashes (PBKDF2 with HMAC-SHA-256, a fresh 16-byte salt
// each), written "pbkdf2-sha256$ITERATIONS$SALT$HASH" with base64 parts, so the work factor can rise
// later without breaking stored hashes. Session tokens are random and kept as their SHA-256.
class SecretHash {
public:
    static constexpr int DefaultIterations = 100000;

    static std::string Hash(const std::string& secret, int iterations = DefaultIterations);
    // Compares in constant time; a stored text that is not a hash of ours never verifies.
    static bool Verify(const std::string& secret, const std::string& stored);

    // 32 random bytes in hex, from the system's cryptographic source.
    static std::string NewToken();
    static std::string TokenHash(const std::string& token);
};
