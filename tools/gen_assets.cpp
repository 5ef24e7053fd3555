// Build-time generator: compresses every file of the built UI with brotli and writes a C++ table
// of them with a perfect-hash slot array and the script bundle's CSP hash.
//   gen_assets <dist-dir> <out.cpp>
#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_table.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string compress(const std::string& data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             data.size(), reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    std::cerr << "brotli compression failed\n";
    std::exit(1);
  }
  out.resize(size);
  return out;
}

std::string sha256_base64(const std::string& data) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  unsigned char b64[64];
  int n = EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
  return std::string(reinterpret_cast<char*>(b64), n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gen_assets <dist-dir> <out.cpp>\n";
    return 2;
  }
  const fs::path dist = argv[1];
  struct File {
    std::string path;
    std::string data;
  };
  std::vector<File> files;
  if (!fs::is_directory(dist)) {
    std::cerr << "gen_assets: no built UI at " << dist << "\n";
    return 1;
  }
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    std::string rel = "/" + fs::relative(entry.path(), dist).generic_string();
    files.push_back({rel, read_file(entry.path())});
  }
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.path < b.path; });
  if (files.empty() || files.size() > 30000) {
    std::cerr << "gen_assets: unexpected number of files\n";
    return 1;
  }

  // The entry script is the module script the page loads.
  std::string index_html;
  for (const File& f : files) {
    if (f.path == "/index.html") index_html = f.data;
  }
  std::vector<std::string> hashes;
  for (const File& f : files) {
    const bool script = f.path.size() > 3 && f.path.compare(f.path.size() - 3, 3, ".js") == 0;
    if (script && index_html.find("src=\"" + f.path + "\"") != std::string::npos) {
      hashes.push_back("'sha256-" + sha256_base64(f.data) + "'");
    }
  }

  const std::size_t slot_count = std::max<std::size_t>(4, files.size() * 2);
  std::vector<int> slots;
  std::uint32_t seed = 0;
  for (;; ++seed) {
    if (seed > 10000000u) {
      std::cerr << "gen_assets: no perfect hash found\n";
      return 1;
    }
    slots.assign(slot_count, -1);
    bool clash = false;
    for (std::size_t i = 0; i < files.size() && !clash; ++i) {
      int& slot = slots[vz::asset_slot_hash(files[i].path, seed) % slot_count];
      if (slot >= 0) clash = true;
      slot = static_cast<int>(i);
    }
    if (!clash) break;
  }

  std::ostringstream out;
  out << "// Generated from the built UI by gen_assets; do not edit.\n"
      << "#include \"assets/asset_table.h\"\n\nnamespace vz {\nnamespace {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string packed = compress(files[i].data);
    out << "alignas(16) const unsigned char kAsset" << i << "[] = {";
    for (std::size_t j = 0; j < packed.size(); ++j) {
      if (j % 24 == 0) out << "\n";
      out << static_cast<unsigned>(static_cast<unsigned char>(packed[j])) << ",";
    }
    out << "};\n";
    files[i].data = std::to_string(packed.size()) + "|" + std::to_string(files[i].data.size());
  }
  out << "const EmbeddedAsset kAssets[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& sizes = files[i].data;
    const auto bar = sizes.find('|');
    out << "  {\"" << files[i].path << "\", kAsset" << i << ", " << sizes.substr(0, bar) << ", "
        << sizes.substr(bar + 1) << "},\n";
  }
  out << "};\nconst std::int16_t kSlots[] = {";
  for (int s : slots) out << s << ",";
  out << "};\n}  // namespace\n\nconst EmbeddedAssetTable& embedded_assets() {\n"
      << "  static const EmbeddedAssetTable table{kAssets, " << files.size() << ", kSlots, "
      << slot_count << ", " << seed << "u, {";
  for (const std::string& h : hashes) out << "\"" << h << "\",";
  out << "}};\n  return table;\n}\n\n}  // namespace vz\n";

  const std::string text = out.str();
  const fs::path target = argv[2];
  if (fs::exists(target) && read_file(target) == text) return 0;  // keep the timestamp
  std::ofstream file(target, std::ios::binary);
  file << text;
  return file ? 0 : 1;
}
