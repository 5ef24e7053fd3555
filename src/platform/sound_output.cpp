// The sound output probe: the places where the sound libraries would look, checked without
// opening any of them (opening an absent ALSA device makes the library print errors).
#include "platform/sound_output.h"

#include <glib.h>

#include <cstdlib>
#include <system_error>

#include "platform/pulse_client_conf.h"
#include "platform/x11_session.h"
#include "platform/xcb_reply.h"

namespace vz::platform {

SoundPlaces system_sound_places() {
  SoundPlaces places;
  if (const char* server = g_getenv("PULSE_SERVER")) places.pulse_server = server;
  std::optional<std::filesystem::path> named;
  if (const char* file = g_getenv("PULSE_CLIENTCONFIG"); file != nullptr && *file != '\0') {
    named = file;
  }
  places.configured_server = configured_pulse_server(pulse_client_conf_files(
      named, std::filesystem::path(g_get_user_config_dir()) / "pulse" / "client.conf",
      "/etc/pulse/client.conf"));
  const std::filesystem::path runtime = g_get_user_runtime_dir();
  places.server_sockets = {runtime / "pulse" / "native", runtime / "pipewire-0",
                           "/run/pulse/native", "/var/run/pulse/native"};
  places.alsa_devices = "/dev/snd";
  places.other_outputs = {"/dev/dsp", std::filesystem::path(g_get_home_dir()) / ".asoundrc",
                          "/etc/asound.conf"};
  return places;
}

std::string display_pulse_server() {
  std::string server;
  x11::with_session([&server](x11::Session& session) {
    const xcb_atom_t name = session.atom("PULSE_SERVER");
    if (name == XCB_ATOM_NONE) return;
    const x11::Property property(
        session.connection(),
        x11::ask_property(session.connection(), session.root(), name, XCB_ATOM_STRING, 1024));
    server = property.bytes();
  });
  return server;
}

bool sound_output_present(const SoundPlaces& places) {
  if (!places.pulse_server.empty() || !places.configured_server.empty() ||
      !places.display_server.empty()) {
    return true;
  }
  std::error_code ec;
  for (const auto& socket : places.server_sockets) {
    if (std::filesystem::is_socket(socket, ec)) return true;
  }
  for (const auto& output : places.other_outputs) {
    if (std::filesystem::exists(output, ec)) return true;
  }
  std::filesystem::directory_iterator devices(places.alsa_devices, ec);
  for (; !ec && devices != std::filesystem::directory_iterator(); devices.increment(ec)) {
    const std::string name = devices->path().filename().string();
    if (name.starts_with("pcmC") && name.ends_with('p')) return true;
  }
  return false;
}

std::string ranks_without_audio_sinks(const std::string& earlier) {
  // The audio sinks of GStreamer's plugin sets on Linux.
  static constexpr const char* kAudioSinks[] = {
      "pulsesink", "pipewiresink", "alsasink",  "jackaudiosink", "oss4sink",
      "osssink",   "openalsink",   "sndiosink", "a2dpsink",      "avdtpsink"};
  std::string ranks;
  for (const char* sink : kAudioSinks) {
    if (!ranks.empty()) ranks += ',';
    ranks += sink;
    ranks += ":NONE";
  }
  if (!earlier.empty()) ranks += "," + earlier;
  return ranks;
}

void quiet_media_without_sound_output() {
  SoundPlaces places = system_sound_places();
  if (sound_output_present(places)) return;
  // Asked last: it costs a round trip to the X server.
  places.display_server = display_pulse_server();
  if (sound_output_present(places)) return;
  const char* earlier = std::getenv("GST_PLUGIN_FEATURE_RANK");
  ::setenv("GST_PLUGIN_FEATURE_RANK", ranks_without_audio_sinks(earlier ? earlier : "").c_str(), 1);
}

}  // namespace vz::platform
