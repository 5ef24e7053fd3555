// The sound output probe on places of the test's making: a named server, a server's socket, an
// ALSA playback device or another output counts; capture devices, a plain file where a socket
// belongs and missing folders do not. And the ranks that leave the media player no audio sink.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/sound_output.h"
#include "scoped_temp_dir.h"

namespace vz::platform {
namespace {

namespace fs = std::filesystem;

enum class Place {
  kNothing,
  kServerNamed,
  kSocket,
  kFileInsteadOfSocket,
  kCaptureOnly,
  kPlayback,
  kOther
};

struct SoundCase {
  std::string name;
  Place place;
  bool present;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

// A listening unix socket at `path`, left open until the descriptor is closed.
int bind_socket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

class SoundOutput : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundOutput, FoundOnlyWhereSoundCanGo) {
  vz::testing::ScopedTempDir temp;
  ASSERT_FALSE(temp.path().empty());
  const fs::path root = temp.path();
  SoundPlaces places;
  places.server_sockets = {root / "run" / "pulse" / "native", root / "run" / "pipewire-0"};
  places.alsa_devices = root / "snd";
  places.other_outputs = {root / "dsp", root / "asoundrc"};
  fs::create_directories(root / "run" / "pulse");

  int socket = -1;
  switch (GetParam().place) {
    case Place::kNothing:
      break;
    case Place::kServerNamed:
      places.pulse_server = "unix:/elsewhere/native";
      break;
    case Place::kSocket:
      socket = bind_socket(root / "run" / "pipewire-0");
      ASSERT_GE(socket, 0);
      break;
    case Place::kFileInsteadOfSocket:
      std::ofstream(root / "run" / "pulse" / "native") << "";
      break;
    case Place::kCaptureOnly:
      fs::create_directories(places.alsa_devices);
      for (const char* name : {"controlC0", "pcmC0D0c", "timer", "seq"}) {
        std::ofstream(places.alsa_devices / name) << "";
      }
      break;
    case Place::kPlayback:
      fs::create_directories(places.alsa_devices);
      for (const char* name : {"controlC0", "pcmC0D0c", "pcmC0D3p"}) {
        std::ofstream(places.alsa_devices / name) << "";
      }
      break;
    case Place::kOther:
      std::ofstream(root / "asoundrc") << "pcm.!default { type null }\n";
      break;
  }
  EXPECT_EQ(sound_output_present(places), GetParam().present);
  if (socket >= 0) ::close(socket);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SoundOutput,
    ::testing::Values(SoundCase{"Nothing", Place::kNothing, false},
                      SoundCase{"ServerNamed", Place::kServerNamed, true},
                      SoundCase{"ServerSocket", Place::kSocket, true},
                      SoundCase{"FileWhereTheSocketBelongs", Place::kFileInsteadOfSocket, false},
                      SoundCase{"CaptureDeviceOnly", Place::kCaptureOnly, false},
                      SoundCase{"PlaybackDevice", Place::kPlayback, true},
                      SoundCase{"AlsaConfiguration", Place::kOther, true}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

TEST(SoundOutput, RanksTakeOutTheSinksAndKeepTheUsersOwnLast) {
  const std::string alone = ranks_without_audio_sinks("");
  for (const char* sink : {"pulsesink:NONE", "alsasink:NONE", "jackaudiosink:NONE"}) {
    EXPECT_NE(alone.find(sink), std::string::npos) << sink;
  }
  EXPECT_FALSE(alone.ends_with(','));
  // GStreamer applies the entries in order: the user's own choice still wins.
  EXPECT_EQ(ranks_without_audio_sinks("alsasink:PRIMARY"), alone + ",alsasink:PRIMARY");
}

}  // namespace
}  // namespace vz::platform
