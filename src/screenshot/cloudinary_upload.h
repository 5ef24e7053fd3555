// upload_to_cloudinary: one signed multipart POST of a screenshot's JPEG to the media-hosting
// service, returning the URL under which the service serves the image.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "net/http_client.h"

namespace vz {

struct UploadSettings {
  std::string api_host;  // host[:port] of the upload API
  std::string cloud_name;
  std::string api_key;
  // Read at run time; never compiled in, sent, printed or logged.
  std::optional<std::string> api_secret;
  std::string ca_file;  // an extra certificate authority; empty: the system store
  long connect_timeout_ms = 10'000;
  long stall_timeout_s = 30;
  long total_timeout_ms = 120'000;
};

// Keeps the media host's API secret: CLOUDINARY_API_SECRET, else the first line of the user's
// $XDG_CONFIG_HOME/<identifier>/cloudinary-api-secret (a refused file is named in a line on
// standard error). Removes the variable from the environment, so no process the program starts
// inherits it. Called once at start, before any thread.
void take_media_secret();

// The build's media-hosting account, the secret kept at start and, in test and development builds,
// the extra authority named by VZ_DANGEROUS_MEDIA_CA_FILE.
UploadSettings upload_settings_from_environment();

struct UploadDeps {
  std::function<Result<HttpResponse>(HttpRequest)> send;
  std::function<std::chrono::system_clock::time_point()> utc_now;
  // The multipart boundary; called again when the chosen one occurs in a part.
  std::function<std::string()> boundary;
};

// The real network, clock and random boundaries.
UploadDeps default_upload_deps();

// Each parameter as key, "=" and value, in key order; the caller joins them with "&".
std::vector<std::string> format_signature_params(const std::map<std::string, std::string>& params);

// SHA-1 (40 lowercase hexadecimal digits) of the joined folder, public_id and timestamp
// parameters followed directly by the secret.
std::string upload_signature(const std::string& folder, const std::string& public_id,
                             const std::string& timestamp, std::string_view secret);

struct FormField {
  std::string name;
  std::string value;
  std::string file_name;     // set for a file part
  std::string content_type;  // set for a file part
};

// A multipart/form-data body of `fields` in order, delimited by `boundary`.
std::string multipart_body(const std::vector<FormField>& fields, const std::string& boundary);

// The URL of the uploaded image, or one of "Upload error: {}", "Cloudinary upload failed: {}",
// "JSON parse error: {}", "No secure_url in response".
Result<std::string> upload_to_cloudinary(std::string_view jpeg, const std::string& user_folder,
                                         std::int64_t capture_ms, const UploadSettings& settings,
                                         const UploadDeps& deps);

// With the environment's settings and the real network.
Result<std::string> upload_to_cloudinary(std::string_view jpeg, const std::string& user_folder,
                                         std::int64_t capture_ms);

}  // namespace vz
