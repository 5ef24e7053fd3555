// minisign over OpenSSL: Ed25519 verification and BLAKE2b-512 for prehashed signatures.
#include "update/minisign.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/base64.h"

namespace vz::update {
namespace {

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
    s.remove_prefix(1);
  }
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// The text of a file given either as itself or as its base64.
std::string file_text(std::string_view text, std::string_view marker) {
  text = trim(text);
  if (text.find(marker) != std::string_view::npos) return std::string(text);
  if (auto decoded = base64_decode(text); decoded && decoded->find(marker) != std::string::npos) {
    return *decoded;
  }
  return std::string(text);
}

template <std::size_t N>
void copy_bytes(std::array<std::uint8_t, N>& out, std::string_view bytes) {
  std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()), N, out.begin());
}

struct PkeyDeleter {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

bool ed25519_verify(const MinisignPublicKey& key, std::string_view message,
                    const std::uint8_t* signature) {
  std::unique_ptr<EVP_PKEY, PkeyDeleter> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.key.data(), key.key.size()));
  std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
  if (!pkey || !ctx) return false;
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), signature, 64,
                          reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

Result<std::string> blake2b512(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_blake2b512(), nullptr) != 1) {
    return fail("unable to hash the update package");
  }
  return std::string(reinterpret_cast<const char*>(digest), length);
}

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  const std::string file = file_text(text, kUntrusted);
  std::string_view key_line;
  for (std::string_view line : lines_of(file)) {
    line = trim(line);
    if (!line.empty() && line.rfind(kUntrusted, 0) != 0) key_line = line;
  }
  const auto bytes = base64_decode(key_line);
  if (!bytes || bytes->size() != 42 || bytes->compare(0, 2, "Ed") != 0) {
    return fail("the updater public key is not a minisign public key");
  }
  MinisignPublicKey key;
  copy_bytes(key.key_id, std::string_view(*bytes).substr(2, 8));
  copy_bytes(key.key, std::string_view(*bytes).substr(10, 32));
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view text) {
  const std::string file = file_text(text, kUntrusted);
  const auto lines = lines_of(file);
  if (lines.size() < 4 || lines[0].rfind(kUntrusted, 0) != 0 || lines[2].rfind(kTrusted, 0) != 0) {
    return fail("the update signature is not a minisign signature");
  }
  const auto sig = base64_decode(trim(lines[1]));
  const auto global = base64_decode(trim(lines[3]));
  if (!sig || sig->size() != 74 || !global || global->size() != 64) {
    return fail("the update signature is not a minisign signature");
  }
  MinisignSignature out;
  const std::string_view algorithm = std::string_view(*sig).substr(0, 2);
  if (algorithm == "ED") {
    out.prehashed = true;
  } else if (algorithm != "Ed") {
    return fail("the update signature uses an unknown algorithm");
  }
  copy_bytes(out.key_id, std::string_view(*sig).substr(2, 8));
  copy_bytes(out.signature, std::string_view(*sig).substr(10, 64));
  out.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  copy_bytes(out.global_signature, *global);
  return out;
}

Status verify_minisign(std::string_view data, const MinisignSignature& signature,
                       const MinisignPublicKey& key) {
  if (signature.key_id != key.key_id) {
    return fail("the update was signed with another key than the configured updater key");
  }
  std::string hashed;
  if (signature.prehashed) {
    auto digest = blake2b512(data);
    if (!digest) return std::move(digest).take_error();
    hashed = std::move(*digest);
  }
  if (!ed25519_verify(key, signature.prehashed ? std::string_view(hashed) : data,
                      signature.signature.data())) {
    return fail("the signature of the update package does not verify");
  }
  std::string global_message(reinterpret_cast<const char*>(signature.signature.data()),
                             signature.signature.size());
  global_message += signature.trusted_comment;
  if (!ed25519_verify(key, global_message, signature.global_signature.data())) {
    return fail("the trusted comment of the update signature does not verify");
  }
  return ok_status();
}

}  // namespace vz::update
