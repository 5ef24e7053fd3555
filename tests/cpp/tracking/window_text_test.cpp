// Window titles cut to a 255-unit UTF-16 buffer, and application names from desktop entries.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop_entries.h"
#include "platform/window_title.h"
#include "scoped_temp_dir.h"

namespace vz::platform {
namespace {

// Checks how raw window titles become clean UTF-8 of limited length, and how a window class is
// turned into an application name. The title cases are a table run through one parameterized test,
// with times() building long inputs from multi-byte characters. The desktop entry test writes
// small user and system trees into temporary folders, loads them into one index and queries it.
std::string times(const std::string& unit, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += unit;
  return s;
}

const std::string kEmoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
// UTF-8 of the replacement character U+FFFD, which counts as one UTF-16 unit.
const std::string kFffd = "\xEF\xBF\xBD";
const std::string kCjk = "\xE6\xBC\xA2";  // one unit, three bytes

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct TitleCase {
  std::string name;
  std::string raw;
  std::string title;
};

class TitleTable : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleTable, CleanedAndCut) {
  EXPECT_EQ(clean_window_title(GetParam().raw), GetParam().title);
}

// The expected titles hold at most 254 units, one less than the buffer. After 253 letters an emoji
// would reach 255, so it is dropped whole and the "b" behind it is not taken either; 200 emoji are
// cut to 127, which is 254 units. A sequence cut short gives one replacement, while the encoded
// surrogate and the overlong form give one for each byte.
INSTANTIATE_TEST_SUITE_P(
    Table, TitleTable,
    ::testing::Values(TitleCase{"empty", "", ""},
                      TitleCase{"short", "Inbox - Mail", "Inbox - Mail"},
                      TitleCase{"ascii_254", std::string(254, 'a'), std::string(254, 'a')},
                      TitleCase{"ascii_255", std::string(255, 'a'), std::string(254, 'a')},
                      TitleCase{"pair_does_not_fit", std::string(253, 'a') + kEmoji + "b",
                                std::string(253, 'a')},
                      TitleCase{"pair_fits", std::string(252, 'a') + kEmoji + "b",
                                std::string(252, 'a') + kEmoji},
                      TitleCase{"cjk_300", times(kCjk, 300), times(kCjk, 254)},
                      TitleCase{"emoji_200", times(kEmoji, 200), times(kEmoji, 127)},
                      TitleCase{"invalid_byte",
                                "a\xFF"
                                "b",
                                "a" + kFffd + "b"},
                      TitleCase{"truncated_sequence", "a\xE2\x82", "a" + kFffd},
                      TitleCase{"encoded_surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
                      TitleCase{"overlong", "\xC0\xAF", kFffd + kFffd},
                      TitleCase{"replacements_count", std::string(300, '\xFF'), times(kFffd, 254)},
                      TitleCase{"stops_at_nul", std::string("ab\0cd", 5), "ab"}),
    [](const auto& info) { return info.param.name; });

TEST(WindowText, Latin1Titles) {
  EXPECT_EQ(latin1_to_utf8("caf\xE9 \xA9"), "caf\xC3\xA9 \xC2\xA9");
  // The limit counts UTF-16 units, not bytes: 254 letters remain although each takes two bytes in
  // UTF-8.
  EXPECT_EQ(clean_window_title(latin1_to_utf8(std::string(300, '\xE9'))), times("\xC3\xA9", 254));
}

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(DesktopEntries, NameOfTheEntryWhoseWmClassMatches) {
  testing::ScopedTempDir user, system;
  write(user.path() / "applications" / "org.example.Editor.desktop",
        "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\n"
        "StartupWMClass=gedit\nExec=gedit\n");
  // Hidden=true must keep an entry out of the index even though its class matches.
  write(user.path() / "applications" / "hidden.desktop",
        "[Desktop Entry]\nType=Application\nName=Gone\nStartupWMClass=gone\nHidden=true\n");
  write(user.path() / "applications" / "link.desktop",
        "[Desktop Entry]\nType=Link\nName=Web Link\nStartupWMClass=link\n");
  // Entries in subfolders of applications must be found too.
  write(user.path() / "applications" / "kde" / "term.desktop",
        "[Desktop Entry]\nType=Application\nName=Konsole\nStartupWMClass=konsole\n");
  // The user's entry shadows the system's entry of the same desktop file id.
  write(system.path() / "applications" / "org.example.Editor.desktop",
        "[Desktop Entry]\nType=Application\nName=System Editor\nStartupWMClass=gedit\n");
  write(system.path() / "applications" / "firefox-esr.desktop",
        "[Desktop Entry]\nType=Application\nName=Firefox ESR\nStartupWMClass=Firefox-esr\n");
  // A file that cannot be parsed must not keep the other entries from loading.
  write(system.path() / "applications" / "broken.desktop", "not a key file [[[\n");

  // The order matters: the user's folder comes before the system's, so its entry wins for the
  // shared id. The missing folder must not make the load fail.
  const auto index = DesktopEntryIndex::load({user.path(), system.path(), "/nonexistent"});
  EXPECT_EQ(index.app_name("gedit"), "Text Editor");
  EXPECT_EQ(index.app_name("konsole"), "Konsole");
  EXPECT_EQ(index.app_name("Firefox-esr"), "Firefox ESR");
  EXPECT_EQ(index.app_name("firefox-esr"), "Firefox ESR");  // classes differ in case in the wild
  EXPECT_EQ(index.app_name("gone"), std::nullopt);
  EXPECT_EQ(index.app_name("link"), std::nullopt);
  EXPECT_EQ(index.app_name(""), std::nullopt);
  EXPECT_EQ(index.app_name("Xmessage"), std::nullopt);
}

}  // namespace
}  // namespace vz::platform
