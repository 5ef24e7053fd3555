// The sound server that PulseAudio's client configuration names (`default-server` in
// client.conf and its client.conf.d/*.conf), read as the client library reads it. No display
// and no sound library is needed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

// The `default-server` one configuration text sets: nothing when the text does not set it, an
// empty text when it sets it empty (which clears what an earlier file set). A later line wins;
// "#" and ";" begin a comment that runs to the end of the line.
std::optional<std::string> default_server_setting(std::string_view text);

// The files the client library reads, in order: the file named by $PULSE_CLIENTCONFIG when it is
// set (`named`), else the user's file when it exists, else the system's; then the *.conf files of
// the chosen file's ".d" folder in name order.
std::vector<std::filesystem::path> pulse_client_conf_files(
    const std::optional<std::filesystem::path>& named, const std::filesystem::path& user_file,
    const std::filesystem::path& system_file);

// The server those files name at the end (a later file overrides an earlier one); empty when
// none. Files that cannot be read are passed over, and each is read up to a bound.
std::string configured_pulse_server(const std::vector<std::filesystem::path>& files);

}  // namespace vz::platform
