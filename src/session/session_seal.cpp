// AES-256-GCM through OpenSSL EVP; the key never leaves SecureBytes, so it is wiped after use.
#include "session/session_seal.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace vz::session {
namespace {

// Turns bytes into one sealed block and back, with the key kept in the keyring between runs. seal
// and open fetch the key and pass it to seal_with_key and open_with_key, which do the cryptography
// without touching the keyring. Those two share one layout, so the sizes here and the offsets
// computed in both must change together. is_plain_form stands apart and needs no key.
constexpr std::string_view kMagic = "VZS1";
// 12 bytes is the default GCM nonce length in OpenSSL, so no call sets it; another size would need
// one on both sides.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

Result<SecureBytes> new_key() {
  SecureBytes key(kKeySize);
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    return fail("the system's random source failed");
  }
  return key;
}

}  // namespace

// Empty or all-blank content gives false, so a caller treats it as sealed.
bool is_plain_form(std::string_view content) {
  for (const char c : content) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    return c == '{' || c == '[';
  }
  return false;
}

// The size check matters because EVP takes the key as a bare pointer and reads 32 bytes from it.
Result<std::string> seal_with_key(const SecureBytes& key, std::string_view plain) {
  if (key.size() != kKeySize) return fail("the session key has the wrong size");
  std::string out(kMagic);
  // Sized once so the pointers below stay valid: 100 plain bytes give 4 + 12 + 100 + 16 = 132,
  // with the ciphertext at offset 16 and the tag at 116.
  out.resize(kMagic.size() + kNonceSize + plain.size() + kTagSize);
  auto* nonce = reinterpret_cast<unsigned char*>(out.data() + kMagic.size());
  auto* cipher = nonce + kNonceSize;
  // A fresh nonce for each call: reusing one under the same key breaks GCM.
  if (RAND_bytes(nonce, kNonceSize) != 1) return fail("the system's random source failed");
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int len = 0;
  // The steps run left to right and stop at the first failure. The magic goes in with a null
  // output, which marks it as additional data, and the tag can be read only after the final step.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(kMagic), kMagic.size()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), cipher, &len, bytes(plain), static_cast<int>(plain.size())) !=
          1 ||
      EVP_EncryptFinal_ex(ctx.get(), cipher + len, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + plain.size()) != 1) {
    return fail("encryption failed");
  }
  return out;
}

Result<SecureBytes> open_with_key(const SecureBytes& key, std::string_view sealed) {
  if (key.size() != kKeySize) return fail("the session key has the wrong size");
  // This must precede the subtraction below, which is unsigned and would wrap for a short input.
  // The minimum is 32 bytes, meaning an empty plaintext.
  if (sealed.size() < kMagic.size() + kNonceSize + kTagSize ||
      sealed.substr(0, kMagic.size()) != kMagic) {
    return fail("the file is not a protected session file");
  }
  const auto* nonce = bytes(sealed) + kMagic.size();
  const auto* cipher = nonce + kNonceSize;
  const std::size_t cipher_size = sealed.size() - kMagic.size() - kNonceSize - kTagSize;
  // GCM checks the tag at the end; copy it because the control call takes a mutable pointer.
  unsigned char tag[kTagSize];
  std::copy(cipher + cipher_size, cipher + cipher_size + kTagSize, tag);
  SecureBytes plain(cipher_size);
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int len = 0;
  // Bytes in `plain` are unverified until the final step accepts the tag, so they are returned
  // only after it. A wrong key and altered data end in the same error.
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(kMagic), kMagic.size()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), plain.data(), &len, cipher, static_cast<int>(cipher_size)) !=
          1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &len) != 1) {
    return fail("the file was not protected with this user's key");
  }
  return plain;
}

Result<std::string> seal(std::string_view plain, platform::SecretStore& keyring) {
  auto found = keyring.lookup(kSessionKeyTarget);
  // A failed lookup is not a missing key: making a new one here could displace a key that still
  // opens the saved file.
  if (!found) return std::move(found).take_error();
  if (found->has_value() && (*found)->size() == kKeySize) return seal_with_key(**found, plain);
  // No key yet (or an unusable one): make a key and keep it before anything is sealed with it.
  auto key = new_key();
  if (!key) return std::move(key).take_error();
  // If storing fails, nothing is sealed, since the key would be lost with this call.
  auto stored = keyring.store(kSessionKeyTarget, kSessionKeyLabel, key->view());
  if (!stored) return std::move(stored).take_error();
  return seal_with_key(*key, plain);
}

Result<SecureBytes> open(std::string_view sealed, platform::SecretStore& keyring) {
  auto found = keyring.lookup(kSessionKeyTarget);
  if (!found) return std::move(found).take_error();
  // Without the stored key the file cannot be opened, and a new key would not help.
  if (!found->has_value()) return fail("the session key is not in the system keyring");
  return open_with_key(**found, sealed);
}

}  // namespace vz::session
