// The embedded web assets: brotli-compressed files compiled into the program, found by exact path
// through a perfect-hash table built at build time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace vz {

struct EmbeddedAsset {
  std::string_view path;  // begins with "/"
  const unsigned char* compressed;
  std::size_t compressed_size;
  std::size_t size;  // of the file itself
};

struct EmbeddedAssetTable {
  const EmbeddedAsset* assets;
  std::size_t count;
  const std::int16_t* slots;  // index into `assets`, or -1
  std::size_t slot_count;
  std::uint32_t seed;
  std::vector<std::string> script_hashes;  // 'sha256-...' of the script bundle, quoted
};

// The table generated from the built UI.
const EmbeddedAssetTable& embedded_assets();

// The slot hash shared by the generator and the lookup.
constexpr std::uint32_t asset_slot_hash(std::string_view path, std::uint32_t seed) {
  std::uint32_t h = 2166136261u;
  for (char c : path) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // The seed goes through a full avalanche, so every seed gives an independent slot pattern.
  h ^= seed * 0x9E3779B9u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// Exact-path lookup; nullptr when the path is not in the table.
const EmbeddedAsset* find_asset(const EmbeddedAssetTable& table, std::string_view path);

// The file's bytes.
Result<std::string> decompress_asset(const EmbeddedAsset& asset);

// The content type served for a path, from its extension.
std::string_view content_type_for(std::string_view path);

}  // namespace vz
