// Whether the machine has anywhere to play sound: a sound server (PulseAudio, PipeWire) named or
// found by its socket, an ALSA playback device, an OSS device or an ALSA configuration of the
// user's or the system's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vz::platform {

struct SoundPlaces {
  std::string pulse_server;                           // $PULSE_SERVER
  std::string configured_server;                      // `default-server` of client.conf
  std::string display_server;                         // PULSE_SERVER of the X root window
  std::vector<std::filesystem::path> server_sockets;  // sockets of the sound servers
  std::filesystem::path alsa_devices;                 // /dev/snd
  std::vector<std::filesystem::path> other_outputs;   // OSS devices, ALSA configurations
};

// The places of this machine and user, but for the display's server (display_pulse_server).
SoundPlaces system_sound_places();

// The server a remote X session names on its root window (the PULSE_SERVER property that
// PulseAudio's X11 module publishes); empty when none or no display can be reached.
std::string display_pulse_server();

// True when any of the places holds a way to play sound: a named server, a server's socket, an
// ALSA playback device (pcmC<card>D<device>p) or one of the other outputs.
bool sound_output_present(const SoundPlaces& places);

// The value of GST_PLUGIN_FEATURE_RANK that takes every audio sink out of the choice of the web
// view's media player, followed by `earlier` (the user's own, which keeps the last word).
std::string ranks_without_audio_sinks(const std::string& earlier);

// Where the machine has no sound output, sets GST_PLUGIN_FEATURE_RANK so that the web view's
// media player picks no audio sink: sounds then play into nothing, and no audio library is asked
// for a device it would report missing on standard error. Call before any thread starts: it
// changes the environment, which the web processes inherit.
void quiet_media_without_sound_output();

}  // namespace vz::platform
