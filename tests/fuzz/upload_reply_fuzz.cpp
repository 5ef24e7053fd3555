// Fuzzes what outside text the screenshot road handles: a media host's reply (status, content
// type, body) through upload_to_cloudinary, and the same bytes as a user name and as a log text.
// Nothing may crash; the results must keep their rules.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/utf8_text.h"
#include "screenshot/cloudinary_upload.h"
#include "screenshot/user_folder.h"

namespace {

bool folder_rule_holds(const std::string& f) {
  if (f.empty() || f.front() == '_' || f.back() == '_') return false;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && c != '-' && c != '_') return false;
    if (!alnum && i > 0 && (f[i - 1] == '-' || f[i - 1] == '_')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: the status class; up to the first NUL: the content type; the rest: the body.
  static const long kStatus[] = {200, 201, 204, 301, 400, 401, 404, 500, 503};
  const long status = kStatus[data[0] % (sizeof kStatus / sizeof kStatus[0])];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string content_type = nul == std::string::npos ? "" : rest.substr(0, nul);
  const std::string body = nul == std::string::npos ? rest : rest.substr(nul + 1);

  vz::UploadSettings settings;
  settings.api_host = "media.test";
  settings.cloud_name = "c";
  settings.api_key = "1";
  settings.api_secret = "s";
  vz::UploadDeps deps;
  deps.send = [&](vz::HttpRequest) {
    vz::HttpResponse r;
    r.status = status;
    r.headers = {{"Content-Type", content_type}};
    r.body = body;
    return vz::Result<vz::HttpResponse>(r);
  };
  deps.utc_now = [] { return std::chrono::system_clock::time_point{}; };
  deps.boundary = [] { return std::string("b0undary"); };
  auto url = vz::upload_to_cloudinary("jpeg", "f", 1, settings, deps);
  if (url.ok()) {
    std::string scheme = url->substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "https://") std::abort();
  }
  const std::string line = vz::blank_control_chars(url.ok() ? *url : url.error());
  if (!vz::is_valid_utf8(line)) std::abort();
  for (unsigned char c : line) {
    if (c < 0x20 || c == 0x7F) std::abort();
  }

  if (!folder_rule_holds(vz::sanitize_user_folder(rest))) std::abort();
  return 0;
}
