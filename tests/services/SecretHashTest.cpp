/*
 * Checks how secrets are hashed into a self-describing text, how such a text is verified, and how
 * session tokens are made and digested. Verify needs only the secret and the stored text, since
 * the text carries the scheme, the iteration count and the salt.
 */
#include "services/SecretHash.h"

#include <gtest/gtest.h>

TEST(SecretHashTest, VerifiesOnlyTheSecretItWasMadeFrom)
{
    const std::string hash = SecretHash::Hash("correct horse", 1000);
    EXPECT_EQ(hash.rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_EQ(hash.find("correct horse"), std::string::npos);
    EXPECT_TRUE(SecretHash::Verify("correct horse", hash));
    EXPECT_FALSE(SecretHash::Verify("correct horsf", hash));
    EXPECT_FALSE(SecretHash::Verify("", hash));
    // A fresh salt each time: one secret never hashes to the same text twice.
    EXPECT_NE(SecretHash::Hash("correct horse", 1000), hash);
}

TEST(SecretHashTest, StoredTextsThatAreNotOursNeverVerify)
{
    const std::string good = SecretHash::Hash("s", 1000);
    // The prefix "pbkdf2-sha256$1000$" is 19 characters long, so the salt runs from there to the
    // next "$".
    const std::string salt = good.substr(19, good.find('$', 19) - 19);
    // Each text breaks one part of the format: the scheme, the iteration count, the digest's
    // length or the number of fields. Verify must answer false for them, not throw.
    for (const std::string& stored :
         {std::string(), std::string("s"), std::string("md5$1000$") + salt + "$x",
          std::string("pbkdf2-sha256$0$") + salt + "$" + good.substr(good.rfind('$') + 1),
          std::string("pbkdf2-sha256$99999999999$a$b"), good.substr(0, good.size() - 4), good + "$more"})
        EXPECT_FALSE(SecretHash::Verify("s", stored)) << stored;
}

TEST(SecretHashTest, TokensAreRandomAndKeptAsTheirDigest)
{
    const std::string token = SecretHash::NewToken();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_NE(SecretHash::NewToken(), token);
    // This is the well-known SHA-256 of "abc" in hex. Unlike Hash, it has no salt and gives the
    // same text each time.
    EXPECT_EQ(SecretHash::TokenHash("abc"), "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212");
}
