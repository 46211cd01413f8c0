// Passwords, tokens and class codes (libsodium). Passwords are kept as Argon2id hashes;
// tokens are 256 random bits, handed out once and kept only as their BLAKE2b hash, so that
// the database alone opens no door.
#pragma once

#include <string>

namespace wumblers::classroom {

std::string HashPassword(const std::string& password);
bool VerifyPassword(const std::string& hash, const std::string& password);
// Spends the time a check of a real password takes, for names that have none.
void VerifyNoPassword(const std::string& password);
std::string NewToken();
std::string TokenHash(const std::string& token);
// Eight capitals without the look-alikes (no I, L, O, S, Z, B), easy to read out in class.
std::string NewClassCode();
bool IsClassCode(const std::string& text);

}  // namespace wumblers::classroom
