// PulseAudio's client configuration as the sound probe reads it: the `default-server` of a text
// (comments, blanks, sections, a later line, an empty value), which files are read in which order
// ($PULSE_CLIENTCONFIG, the user's file, the system's, the chosen file's .d folder), and the
// server they name at the end; and a named server counts as a sound output.
#include "platform/pulse_client_conf.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sound_output.h"
#include "scoped_temp_dir.h"

namespace vz::platform {
namespace {

namespace fs = std::filesystem;

// The tests follow a PulseAudio server name from the text of a configuration file to the decision
// that sound can be played. A table checks what a single text sets, the fixture's tests write
// small trees of files and check which ones are chosen and which setting wins, and the last test
// checks that a server name alone counts as an output. The user's and the system's paths are
// passed in, so the machine's own configuration plays no part in the choice.
struct TextCase {
  std::string name;
  std::string text;
  std::optional<std::string> server;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Failures then show the case's name.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class DefaultServerSetting : public ::testing::TestWithParam<TextCase> {};

TEST_P(DefaultServerSetting, ReadsTheLineAsTheClientLibraryDoes) {
  EXPECT_EQ(default_server_setting(GetParam().text), GetParam().server);
}

// No value and an empty value are different results: nullopt means that no line sets the server,
// and "" means that the last such line empties it. Both # and ; start a comment even without a
// blank before them, so remote;other reads as remote. The key has to match as a whole, which is
// why default-server-name sets nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultServerSetting,
    ::testing::Values(
        TextCase{"Plain", "default-server = tcp:sound.example:4713\n", "tcp:sound.example:4713"},
        TextCase{"NoBlanksNoLineEnd", "default-server=unix:/run/user/7/pulse/native",
                 "unix:/run/user/7/pulse/native"},
        TextCase{"TabsAndCarriageReturn", "\tdefault-server\t=\tremote \r\n", "remote"},
        TextCase{"TrailingComment", "default-server = remote # the office's server\n", "remote"},
        TextCase{"SemicolonComment", "default-server = remote;other\n", "remote"},
        TextCase{"CommentedOut", "; default-server = remote\n# default-server = remote\n",
                 std::nullopt},
        TextCase{"TheShippedFile",
                 "## Configuration file for PulseAudio clients.\n; default-sink =\n"
                 "; default-server =\n; autospawn = yes\n",
                 std::nullopt},
        TextCase{"OtherKeysOnly", "default-sink = speakers\nautospawn = no\n", std::nullopt},
        TextCase{"KeyThatOnlyBeginsAlike", "default-server-name = remote\n", std::nullopt},
        TextCase{"SectionAndOtherLines", "[client]\n.include other.conf\ndefault-server = a\n",
                 "a"},
        TextCase{"LaterLineWins", "default-server = a\ndefault-server = b\n", "b"},
        TextCase{"EmptyValueClears", "default-server = a\ndefault-server =\n", ""},
        TextCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return info.param.name; });

class PulseClientConf : public ::testing::Test {
 protected:
  // If no temporary folder could be made, its path would be empty and the files below would land
  // in the working directory. The check is here and not in a constructor because ASSERT macros
  // return from the function, which a constructor doesn't allow.
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }
  fs::path write(const fs::path& relative, const std::string& text) {
    // The argument has to be relative: joining an absolute path would replace the temporary
    // folder.
    const fs::path file = temp_.path() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
  }
  fs::path at(const fs::path& relative) const { return temp_.path() / relative; }

  vz::testing::ScopedTempDir temp_;
};

// The file numbered 20 is written before the one numbered 10, so the expected order can come only
// from sorting by name. The .txt file is left out, and so is the system's file although it exists.
// Of the three files read, the last one decides the server.
TEST_F(PulseClientConf, TheUsersFileThenItsFolderInNameOrder) {
  const fs::path user = write("user/pulse/client.conf", "default-server = from-user\n");
  write("user/pulse/client.conf.d/20-second.conf", "default-server = from-second\n");
  write("user/pulse/client.conf.d/10-first.conf", "default-server = from-first\n");
  write("user/pulse/client.conf.d/30-not-a-conf.txt", "default-server = ignored\n");
  write("etc/pulse/client.conf", "default-server = from-system\n");

  const auto files = pulse_client_conf_files(std::nullopt, user, at("etc/pulse/client.conf"));
  EXPECT_EQ(files, (std::vector<fs::path>{user, at("user/pulse/client.conf.d/10-first.conf"),
                                          at("user/pulse/client.conf.d/20-second.conf")}));
  EXPECT_EQ(configured_pulse_server(files), "from-second");
}

// The user's path is passed but doesn't exist, so the choice falls to the system's file. That one
// has its server commented out, and the name comes from its .d folder.
TEST_F(PulseClientConf, TheSystemsWhenTheUserHasNone) {
  write("etc/pulse/client.conf", "; default-server =\n");
  write("etc/pulse/client.conf.d/remote.conf", "default-server = tcp:10.0.0.5\n");
  const auto files = pulse_client_conf_files(std::nullopt, at("user/pulse/client.conf"),
                                             at("etc/pulse/client.conf"));
  EXPECT_EQ(configured_pulse_server(files), "tcp:10.0.0.5");
}

// Which file is used depends on its existence, not on whether it names a server, so the result is
// empty and not from-system.
TEST_F(PulseClientConf, TheUsersFileHidesTheSystemsEvenWithoutAServer) {
  const fs::path user = write("user/pulse/client.conf", "autospawn = no\n");
  write("etc/pulse/client.conf", "default-server = from-system\n");
  EXPECT_EQ(configured_pulse_server(
                pulse_client_conf_files(std::nullopt, user, at("etc/pulse/client.conf"))),
            "");
}

// The named file replaces the usual search and isn't merely tried first: when it's missing, the
// user's existing file still isn't read.
TEST_F(PulseClientConf, TheNamedFileAloneWhenTheVariableIsSet) {
  const fs::path named = write("elsewhere.conf", "default-server = from-variable\n");
  const fs::path user = write("user/pulse/client.conf", "default-server = from-user\n");
  EXPECT_EQ(
      configured_pulse_server(pulse_client_conf_files(named, user, at("etc/pulse/client.conf"))),
      "from-variable");
  // A named file that is missing gives no configuration, as in the client library.
  EXPECT_EQ(configured_pulse_server(
                pulse_client_conf_files(at("missing.conf"), user, at("etc/pulse/client.conf"))),
            "");
}

// An empty setting in a later file has to override the earlier name. Treating it like an absent
// line would leave from-user in place.
TEST_F(PulseClientConf, ALaterFileThatEmptiesTheServerClearsIt) {
  const fs::path user = write("user/pulse/client.conf", "default-server = from-user\n");
  write("user/pulse/client.conf.d/zz.conf", "default-server =\n");
  EXPECT_EQ(configured_pulse_server(pulse_client_conf_files(std::nullopt, user, at("none"))), "");
}

// A folder at the file's path must give neither an error nor a server.
TEST_F(PulseClientConf, AFolderWhereTheFileBelongsIsPassedOver) {
  fs::create_directories(at("user/pulse/client.conf"));
  EXPECT_EQ(configured_pulse_server(pulse_client_conf_files(
                std::nullopt, at("user/pulse/client.conf"), at("etc/pulse/client.conf"))),
            "");
}

// With no places filled in there is no output. The first name is cleared before the second is set,
// so each is shown to be enough by itself.
TEST(SoundOutputServers, AConfiguredOrDisplayServerIsASoundOutput) {
  SoundPlaces places;
  EXPECT_FALSE(sound_output_present(places));
  places.configured_server = "tcp:sound.example";
  EXPECT_TRUE(sound_output_present(places));
  places.configured_server.clear();
  places.display_server = "tcp:sound.example:4713";
  EXPECT_TRUE(sound_output_present(places));
}

}  // namespace
}  // namespace vz::platform
