#include "classroom/secrets.h"

#include <sodium.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace wumblers::classroom {

namespace {

constexpr std::string_view kCodeLetters = "ACDEFGHJKMNPQRTUVWXY";
constexpr std::size_t kCodeLength = 8;

void Ready() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

std::string HashPassword(const std::string& password) {
  Ready();
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  if (crypto_pwhash_str(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("out of memory hashing a password");
  }
  return hash.data();
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
  Ready();
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void VerifyNoPassword(const std::string& password) {
  static const std::string dummy = HashPassword("no teacher has this password");
  VerifyPassword(dummy, password);
}

std::string NewToken() {
  Ready();
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  return Hex(bytes.data(), bytes.size());
}

std::string TokenHash(const std::string& token) {
  Ready();
  std::array<unsigned char, crypto_generichash_BYTES> hash{};
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return Hex(hash.data(), hash.size());
}

std::string NewClassCode() {
  Ready();
  std::string code;
  for (std::size_t i = 0; i < kCodeLength; ++i) {
    code += kCodeLetters[randombytes_uniform(static_cast<std::uint32_t>(kCodeLetters.size()))];
  }
  return code;
}

bool IsClassCode(const std::string& text) {
  return text.size() == kCodeLength && text.find_first_not_of(kCodeLetters) == std::string::npos;
}

}  // namespace wumblers::classroom
