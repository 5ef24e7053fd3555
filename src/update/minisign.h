// minisign signatures: the public key and signature files and their verification with Ed25519
// (over the file itself, or over its BLAKE2b-512 hash for prehashed signatures).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace vz::update {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": the signature covers the BLAKE2b-512 hash of the file
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// The key as configured: the base64 of the key file (comment line and key line), the key file's
// text itself, or the key line alone.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text);

// The signature as the release manifest carries it: the base64 of the .minisig file, or its text.
Result<MinisignSignature> parse_minisign_signature(std::string_view text);

// Checks the signature of `data` and the global signature of the trusted comment. Every failure
// is an error; only a fully verified signature gives success.
Status verify_minisign(std::string_view data, const MinisignSignature& signature,
                       const MinisignPublicKey& key);

}  // namespace vz::update
