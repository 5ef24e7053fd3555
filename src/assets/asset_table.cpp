// Lookup, decompression and content types of the embedded assets.
#include "assets/asset_table.h"

#include <brotli/decode.h>

namespace vz {

const EmbeddedAsset* find_asset(const EmbeddedAssetTable& table, std::string_view path) {
  if (table.slot_count == 0) return nullptr;
  const std::int16_t index = table.slots[asset_slot_hash(path, table.seed) % table.slot_count];
  if (index < 0) return nullptr;
  const EmbeddedAsset& asset = table.assets[index];
  return asset.path == path ? &asset : nullptr;
}

Result<std::string> decompress_asset(const EmbeddedAsset& asset) {
  std::string out(asset.size, '\0');
  std::size_t decoded = out.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      asset.compressed_size, asset.compressed, &decoded, reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset.size) {
    return fail("corrupt embedded asset " + std::string(asset.path));
  }
  return out;
}

std::string_view content_type_for(std::string_view path) {
  struct Type {
    std::string_view ext;
    std::string_view type;
  };
  static constexpr Type kTypes[] = {
      {".html", "text/html"}, {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},   {".png", "image/png"},         {".svg", "image/svg+xml"},
      {".mp3", "audio/mpeg"}, {".json", "application/json"}, {".ico", "image/x-icon"},
      {".jpg", "image/jpeg"}, {".woff2", "font/woff2"},      {".txt", "text/plain"},
  };
  for (const Type& t : kTypes) {
    if (path.size() >= t.ext.size() && path.substr(path.size() - t.ext.size()) == t.ext) {
      return t.type;
    }
  }
  return "application/octet-stream";
}

}  // namespace vz
