// The asset table generated from a small fixture of built files: exact-path lookup, the bytes
// back after decompression, the content types and the script hash of the policy.
#include "assets/asset_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vz {
namespace {

const std::filesystem::path kFixture =
    std::filesystem::path(VZ_TEST_SOURCE_DIR) / "tests/cpp/assets/fixture";

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AssetTable, EveryFileComesBackByItsExactPath) {
  const EmbeddedAssetTable& table = embedded_assets();
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kFixture)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string path =
        "/" + std::filesystem::relative(entry.path(), kFixture).generic_string();
    const EmbeddedAsset* asset = find_asset(table, path);
    ASSERT_NE(asset, nullptr) << path;
    EXPECT_LT(asset->compressed_size, asset->size + 16) << path;
    auto bytes = decompress_asset(*asset);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(*bytes, read(entry.path())) << path;
  }
  EXPECT_EQ(table.count, files);
}

TEST(AssetTable, NothingButExactPathsIsFound) {
  const EmbeddedAssetTable& table = embedded_assets();
  for (const char* path :
       {"/", "", "index.html", "/INDEX.html", "/index.htm", "/index.html/", "/assets/../index.html",
        "/./index.html", "//index.html", "/assets/nested", "/assets/index-T3st.js?x=1"}) {
    EXPECT_EQ(find_asset(table, path), nullptr) << path;
  }
}

TEST(AssetTable, TheEntryScriptIsHashedForThePolicy) {
  // openssl dgst -sha256 -binary assets/index-T3st.js | base64
  ASSERT_EQ(embedded_assets().script_hashes.size(), 1u);
  EXPECT_EQ(embedded_assets().script_hashes[0],
            "'sha256-xbPtmUEUWocUoANZ+7LzpCbeptQUmemqfBPrg9BVJQQ='");
}

TEST(AssetTable, ContentTypesFollowTheExtension) {
  const std::pair<const char*, const char*> cases[] = {{"/index.html", "text/html"},
                                                       {"/assets/a.js", "text/javascript"},
                                                       {"/assets/a.css", "text/css"},
                                                       {"/a.png", "image/png"},
                                                       {"/a.svg", "image/svg+xml"},
                                                       {"/assets/s.mp3", "audio/mpeg"},
                                                       {"/noext", "application/octet-stream"},
                                                       {"/a.js.map", "application/octet-stream"}};
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

TEST(AssetTable, ACorruptEntryIsAnErrorNotACrash) {
  const unsigned char junk[] = {1, 2, 3, 4, 5};
  const EmbeddedAsset broken{"/x", junk, sizeof junk, 100};
  EXPECT_FALSE(decompress_asset(broken).ok());
}

}  // namespace
}  // namespace vz
