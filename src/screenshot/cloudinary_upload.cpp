// The signed upload. Only folder, public_id and timestamp are signed (the service's rule for
// signed uploads: sorted parameters joined with "&", the secret appended, SHA-1).
#include "screenshot/cloudinary_upload.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "common/hex.h"
#include "common/json.h"
#include "net/allow_list.h"
#include "net/body_text.h"

namespace vz {
namespace {

std::string sha1_hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
  return hex_text(digest, size);
}

std::string utc_date(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%04d_%02d_%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

std::string unix_seconds(std::chrono::system_clock::time_point when) {
  return std::to_string(std::chrono::floor<std::chrono::seconds>(when.time_since_epoch()).count());
}

// A path segment with everything but the unreserved characters percent-encoded.
std::string encode_segment(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0x0F]);
    }
  }
  return out;
}

std::string random_boundary() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // The boundary needs no secrecy, only to be absent from the parts; the caller checks that.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return "vz-boundary-" + std::to_string(now);
  }
  return "vz-" + hex_text(bytes, sizeof bytes);
}

bool occurs_in(const std::vector<FormField>& fields, const std::string& boundary) {
  for (const auto& f : fields) {
    if (f.value.find(boundary) != std::string::npos) return true;
  }
  return false;
}

Result<std::string> read_secure_url(const std::string& body) {
  std::string error;
  const Json reply = parse_json(body, &error);
  if (reply.is_discarded()) return fail("JSON parse error: " + error);
  const auto it = reply.is_object() ? reply.find("secure_url") : reply.end();
  if (it == reply.end() || !it->is_string()) return fail("No secure_url in response");
  std::string url = it->get<std::string>();
  // The URL is shown in the page later: anything but a plain https URL is refused as no URL at
  // all (including forms a lenient parser would repair, like "https:/host").
  const bool https_prefix =
      url.size() > 8 && std::equal(url.begin(), url.begin() + 8, "https://", [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
      });
  auto parsed = parse_http_url(url);
  if (!https_prefix || !parsed || parsed->scheme != "https" || parsed->host.empty()) {
    return fail("No secure_url in response");
  }
  return url;
}

std::string header_value(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return value;
    }
  }
  return "";
}

}  // namespace

std::vector<std::string> format_signature_params(const std::map<std::string, std::string>& params) {
  std::vector<std::string> out;
  out.reserve(params.size());
  for (const auto& [key, value] : params) out.push_back(key + "=" + value);
  return out;
}

std::string upload_signature(const std::string& folder, const std::string& public_id,
                             const std::string& timestamp, std::string_view secret) {
  const std::map<std::string, std::string> params{
      {"folder", folder}, {"public_id", public_id}, {"timestamp", timestamp}};
  std::string to_sign;
  for (const std::string& part : format_signature_params(params)) {
    if (!to_sign.empty()) to_sign.push_back('&');
    to_sign += part;
  }
  to_sign.append(secret);
  std::string signature = sha1_hex(to_sign);
  OPENSSL_cleanse(to_sign.data(), to_sign.size());
  return signature;
}

std::string multipart_body(const std::vector<FormField>& fields, const std::string& boundary) {
  std::size_t size = 0;
  for (const auto& f : fields) size += f.value.size() + 160;
  std::string body;
  body.reserve(size);
  for (const auto& f : fields) {
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + f.name + "\"";
    if (!f.file_name.empty()) body += "; filename=\"" + f.file_name + "\"";
    body += "\r\n";
    if (!f.content_type.empty()) body += "Content-Type: " + f.content_type + "\r\n";
    body += "\r\n";
    body += f.value;
    body += "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return body;
}

Result<std::string> upload_to_cloudinary(std::string_view jpeg, const std::string& user_folder,
                                         std::int64_t capture_ms, const UploadSettings& settings,
                                         const UploadDeps& deps) {
  if (!settings.api_secret || settings.api_secret->empty()) {
    return fail(
        "Upload error: the media-hosting API secret is not set (CLOUDINARY_API_SECRET or the "
        "cloudinary-api-secret file)");
  }
  const std::string folder = "employee-monitor/" + user_folder + "/" + utc_date(deps.utc_now());
  const std::string public_id = "screenshot_" + std::to_string(capture_ms);
  const std::string timestamp = unix_seconds(deps.utc_now());
  const std::string signature =
      upload_signature(folder, public_id, timestamp, *settings.api_secret);

  std::vector<FormField> fields{
      {"file", std::string(jpeg), "screenshot.jpg", "image/jpeg"},
      {"public_id", public_id, "", ""},
      {"api_key", settings.api_key, "", ""},
      {"timestamp", timestamp, "", ""},
      {"signature", signature, "", ""},
      {"folder", folder, "", ""},
  };
  std::string boundary = deps.boundary();
  for (int tries = 0; occurs_in(fields, boundary) && tries < 8; ++tries) boundary = deps.boundary();
  if (occurs_in(fields, boundary)) return fail("Upload error: no usable multipart boundary");

  HttpRequest request;
  request.method = "POST";
  request.url = "https://" + settings.api_host + "/v1_1/" + encode_segment(settings.cloud_name) +
                "/image/upload";
  request.headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary}};
  request.body = multipart_body(fields, boundary);
  fields.clear();
  request.connect_timeout_ms = settings.connect_timeout_ms;
  request.stall_timeout_s = settings.stall_timeout_s;
  request.total_timeout_ms = settings.total_timeout_ms;
  // A redirect would resend the screenshot wherever the reply points, plain http included.
  request.max_redirects = 0;
  request.ca_file = settings.ca_file;

  auto response = deps.send(std::move(request));
  if (!response) return fail("Upload error: " + response.error());
  if (response->status >= 200 && response->status <= 299) return read_secure_url(response->body);
  return fail("Cloudinary upload failed: " +
              decode_body_text(response->body, header_value(response->headers, "content-type")));
}

UploadDeps default_upload_deps() {
  UploadDeps deps;
  deps.send = [](HttpRequest request) { return perform_http(std::move(request), nullptr); };
  deps.utc_now = [] { return std::chrono::system_clock::now(); };
  deps.boundary = random_boundary;
  return deps;
}

Result<std::string> upload_to_cloudinary(std::string_view jpeg, const std::string& user_folder,
                                         std::int64_t capture_ms) {
  return upload_to_cloudinary(jpeg, user_folder, capture_ms, upload_settings_from_environment(),
                              default_upload_deps());
}

}  // namespace vz
