// The signed upload against a recording transport: the signature, the form and its order, the
// request, and how each reply becomes a URL or an error text.
#include "screenshot/cloudinary_upload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace vz {
namespace {

using Clock = std::chrono::system_clock;

// Gives a second opinion on the digest by piping the text through the system's sha1sum, so the
// signature is not checked against the code that made it. When the pipe cannot be opened the
// result is empty, which can never equal a 40-digit signature, so the test fails rather than
// passing by accident.
std::string shell_sha1(const std::string& text) {
  // printf '%s' keeps the text byte for byte; the text holds no single quote.
  const std::string command = "printf '%s' '" + text + "' | sha1sum";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  char buffer[128] = {0};
  // One byte is held back so the zero-filled buffer stays terminated. sha1sum prints the digest,
  // blanks and a dash for standard input, which is why only the first 40 characters are returned.
  const std::size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
  pclose(pipe);
  return std::string(buffer, n).substr(0, 40);
}

TEST(UploadSignature, EqualsSha1sumOfTheSortedParametersAndTheSecret) {
  const std::string folder = "employee-monitor/jane_doe/2026_12_14";
  const std::string public_id = "screenshot_1797292799123";
  const std::string timestamp = "1797292799";
  const std::string secret = "abcdefghijklmnopqrstuvwxyz0";
  const std::string signature = upload_signature(folder, public_id, timestamp, secret);
  EXPECT_TRUE(std::regex_match(signature, std::regex("[0-9a-f]{40}"))) << signature;
  // The secret follows the last value directly, with no "&" or other separator, and the parameters
  // are joined in the order of their names: folder, public_id, timestamp.
  EXPECT_EQ(signature, shell_sha1("folder=" + folder + "&public_id=" + public_id +
                                  "&timestamp=" + timestamp + secret));
}

TEST(FormatSignatureParams, WritesKeyEqualsValueInKeyOrder) {
  // The initialiser is deliberately out of order. The map sorts by key, and the result must come
  // out in that order with the slash in "a/b" left unescaped.
  const std::map<std::string, std::string> params{
      {"timestamp", "1"}, {"folder", "a/b"}, {"public_id", "s_2"}};
  EXPECT_EQ(format_signature_params(params),
            (std::vector<std::string>{"folder=a/b", "public_id=s_2", "timestamp=1"}));
}

// Stands in for the network, the clock and the boundary generator. The functions made by deps()
// hold a pointer to this object, so it must outlive the upload call that uses them and must not be
// moved meanwhile.
struct Recorder {
  std::vector<HttpRequest> requests;
  Result<HttpResponse> reply = HttpResponse{200, "OK", {}, "{}", ""};
  std::vector<Clock::time_point> clock;  // successive readings
  std::vector<std::string> boundaries{"BOUNDARY"};

  UploadDeps deps() {
    UploadDeps d;
    // Keeps the request for later inspection and answers with a copy of the same reply each time,
    // so repeated sends would show up as more entries in requests.
    d.send = [this](HttpRequest r) {
      requests.push_back(std::move(r));
      return reply;
    };
    // Hands out the readings in turn and then repeats the last one: with {a, b} the calls see a,
    // b, b. A test must fill clock before the upload, because front() on an empty vector is
    // undefined.
    d.utc_now = [this] {
      const Clock::time_point t = clock.front();
      if (clock.size() > 1) clock.erase(clock.begin());
      return t;
    };
    // Works like the clock: boundaries are used up from the front and the last one stays. With
    // {"xx", "yy"} the first call gives "xx" and each later call "yy".
    d.boundary = [this] {
      const std::string b = boundaries.front();
      if (boundaries.size() > 1) boundaries.erase(boundaries.begin());
      return b;
    };
    return d;
  }
};

// Builds a fresh set of valid settings on each call, so a test can alter its own copy without
// touching the others. The host carries a port, which must survive into the request URL.
UploadSettings settings() {
  UploadSettings s;
  s.api_host = "media.test:8443";
  s.cloud_name = "veraro-dev";
  s.api_key = "123456789012345";
  s.api_secret = "SECRETsecret0123456789abcde";
  s.ca_file = "/tmp/ca.pem";
  s.connect_timeout_ms = 1000;
  s.total_timeout_ms = 5000;
  return s;
}

// Takes milliseconds since the Unix epoch; at_ms(1797292800000) is midnight UTC at the start of 15
// December 2026.
Clock::time_point at_ms(std::int64_t ms) {
  return Clock::time_point(std::chrono::milliseconds(ms));
}

TEST(UploadToCloudinary, SendsTheSixFieldsInOrderToTheUploadPath) {
  Recorder r;
  // Just before midnight, and just after it on the second reading: the folder keeps the day
  // of the first reading, the timestamp is the second reading in seconds.
  r.clock = {at_ms(1797292799900), at_ms(1797292800100)};
  r.reply = HttpResponse{200, "OK", {}, R"({"secure_url":"https://media.test/a.jpg"})", ""};
  // The length is given explicitly and counts the two marker pairs and the four letters, 8 bytes
  // in all. The capture time passed here only has to show up in public_id; folder and timestamp
  // come from the clock.
  auto url = upload_to_cloudinary(std::string("\xFF\xD8jpeg\xFF\xD9", 8), "jane_doe", 1797292799123,
                                  settings(), r.deps());
  ASSERT_TRUE(url) << url.error();
  EXPECT_EQ(*url, "https://media.test/a.jpg");
  // Must stop the test on failure, since the next line takes a reference to the first request.
  ASSERT_EQ(r.requests.size(), 1u);
  const HttpRequest& q = r.requests[0];
  EXPECT_EQ(q.method, "POST");
  EXPECT_EQ(q.url, "https://media.test:8443/v1_1/veraro-dev/image/upload");
  EXPECT_EQ(q.headers, (HttpHeaders{{"Content-Type", "multipart/form-data; boundary=BOUNDARY"}}));
  EXPECT_EQ(q.ca_file, "/tmp/ca.pem");
  EXPECT_EQ(q.connect_timeout_ms, 1000);
  EXPECT_EQ(q.total_timeout_ms, 5000);
  // With no redirects followed, a 302 comes back as an ordinary reply and is reported as a failed
  // upload, as the "redirect" case below expects.
  EXPECT_EQ(q.max_redirects, 0);

  const std::string folder = "employee-monitor/jane_doe/2026_12_14";
  // Signed with the second reading, 1797292800100 ms cut to 1797292800 s, while the folder still
  // names the 14th. The signed values must be the very ones sent in the form, or the host would
  // compute another signature.
  const std::string signature =
      upload_signature(folder, "screenshot_1797292799123", "1797292800", *settings().api_secret);
  // Renders one plain text field: delimiter, header, blank line, value, and the line end that must
  // come before the next delimiter.
  const auto part = [](const std::string& name, const std::string& value) {
    return "--BOUNDARY\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
  };
  // The whole body is compared byte for byte, so field order, the file part's own content type and
  // the closing delimiter with its two extra dashes are all pinned.
  EXPECT_EQ(q.body,
            "--BOUNDARY\r\nContent-Disposition: form-data; name=\"file\"; "
            "filename=\"screenshot.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" +
                std::string("\xFF\xD8jpeg\xFF\xD9", 8) + "\r\n" +
                part("public_id", "screenshot_1797292799123") + part("api_key", "123456789012345") +
                part("timestamp", "1797292800") + part("signature", signature) +
                part("folder", folder) + "--BOUNDARY--\r\n");
  // The secret may only enter the digest; it must not travel in the form itself.
  EXPECT_EQ(q.body.find(*settings().api_secret), std::string::npos);
}

TEST(UploadToCloudinary, PicksAnotherBoundaryWhenThePartsContainIt) {
  Recorder r;
  r.clock = {at_ms(0)};
  r.boundaries = {"xx", "yy"};
  r.reply = HttpResponse{200, "OK", {}, R"({"secure_url":"https://m.test/a"})", ""};
  // The image bytes contain "xx", so that boundary would end the file part too early and a second
  // one has to be drawn. One clock reading is enough here because the last is repeated.
  ASSERT_TRUE(upload_to_cloudinary("..xx..", "f", 1, settings(), r.deps()));
  EXPECT_EQ(r.requests.at(0).headers.at(0).second, "multipart/form-data; boundary=yy");
}

TEST(UploadToCloudinary, WithoutTheSecretNothingIsSent) {
  Recorder r;
  r.clock = {at_ms(0)};
  UploadSettings s = settings();
  // The secret is optional, and leaving it unset must end the upload with an error before the
  // transport is called.
  s.api_secret.reset();
  auto url = upload_to_cloudinary("jpeg", "f", 1, s, r.deps());
  ASSERT_FALSE(url);
  EXPECT_EQ(url.error(),
            "Upload error: the media-hosting API secret is not set (CLOUDINARY_API_SECRET or the "
            "cloudinary-api-secret file)");
  EXPECT_TRUE(r.requests.empty());
}

// One row of the reply table: what the transport returns, and whether the caller should then see a
// URL or an error text.
struct ReplyCase {
  std::string name;
  Result<HttpResponse> reply;
  std::string expected;  // the URL, or the error text ("…" at the end: a prefix)
  bool ok;
};

// Builds a reply with only the parts that matter to a case. Without a content type no header is
// added at all, and the header name is in lower case, unlike the one the request uses.
HttpResponse reply(long status, std::string body, std::string content_type = "") {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  if (!content_type.empty()) r.headers = {{"content-type", content_type}};
  return r;
}

class UploadReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(UploadReplies, BecomeTheUrlOrOneErrorText) {
  const ReplyCase& c = GetParam();
  Recorder r;
  r.clock = {at_ms(1797292799900)};
  r.reply = c.reply;
  auto url = upload_to_cloudinary("jpeg", "f", 1, settings(), r.deps());
  // Success or failure is settled first, and stops the test on a mismatch, because the next line
  // reads the URL or the error according to it.
  ASSERT_EQ(url.ok(), c.ok) << (url.ok() ? *url : url.error());
  const std::string& text = url.ok() ? *url : url.error();
  // The ellipsis takes three bytes in UTF-8, hence the 3 here and in the cut below. "JSON parse
  // error: …" thus asks for the prefix "JSON parse error: " and at least one more byte after it.
  if (c.expected.size() >= 3 && c.expected.ends_with("…")) {
    const std::string prefix = c.expected.substr(0, c.expected.size() - 3);
    EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
    EXPECT_GT(text.size(), prefix.size()) << "the client's own text follows";
  } else {
    EXPECT_EQ(text, c.expected);
  }
}

// The rows fall into three groups: 2xx replies are parsed as JSON and need an https secure_url,
// other statuses give their body after a fixed prefix, and a transport failure keeps its own
// message. The offset 37 is the length of the valid object before the NUL byte. In the Latin-1 row
// the bytes E9 and E0 must come out as the UTF-8 pairs C3 A9 and C3 A0. Row names become test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, UploadReplies,
    ::testing::Values(
        ReplyCase{"created", reply(201, R"({"secure_url":"https://m.test/v1/a.jpg","x":1})"),
                  "https://m.test/v1/a.jpg", true},
        ReplyCase{"null_url", reply(200, R"({"secure_url":null})"), "No secure_url in response",
                  false},
        ReplyCase{"no_url", reply(200, R"({"url":"https://m.test/a"})"),
                  "No secure_url in response", false},
        ReplyCase{"url_not_text", reply(200, R"({"secure_url":["https://m.test/a"]})"),
                  "No secure_url in response", false},
        ReplyCase{"not_an_object", reply(200, R"(["https://m.test/a"])"),
                  "No secure_url in response", false},
        // Shown in the page later: only an https URL is taken.
        ReplyCase{"plain_http", reply(200, R"({"secure_url":"http://m.test/a.jpg"})"),
                  "No secure_url in response", false},
        ReplyCase{"script", reply(200, R"j({"secure_url":"javascript:alert(1)"})j"),
                  "No secure_url in response", false},
        ReplyCase{"one_slash", reply(200, R"({"secure_url":"https:/m.test/a.jpg"})"),
                  "No secure_url in response", false},
        ReplyCase{"upper_case_scheme", reply(200, R"({"secure_url":"HTTPS://m.test/a.jpg"})"),
                  "HTTPS://m.test/a.jpg", true},
        ReplyCase{"html", reply(200, "<html>busy</html>", "text/html"), "JSON parse error: …",
                  false},
        ReplyCase{"empty_2xx", reply(204, ""), "JSON parse error: …", false},
        // The reader takes a NUL byte for no end of the text.
        ReplyCase{"text_after_nul",
                  reply(200, std::string(R"({"secure_url":"https://m.test/a.jpg"})") +
                                 std::string("\0garbage", 8)),
                  "JSON parse error: a NUL byte at offset 37", false},
        ReplyCase{"denied", reply(401, R"({"error":{"message":"Invalid Signature"}})"),
                  R"(Cloudinary upload failed: {"error":{"message":"Invalid Signature"}})", false},
        ReplyCase{"empty_5xx", reply(502, ""), "Cloudinary upload failed: ", false},
        ReplyCase{"latin1_5xx", reply(503, "d\xE9j\xE0", "text/plain; charset=iso-8859-1"),
                  "Cloudinary upload failed: d\xC3\xA9j\xC3\xA0", false},
        ReplyCase{"redirect", reply(302, "moved"), "Cloudinary upload failed: moved", false},
        ReplyCase{"no_reply", Result<HttpResponse>(fail("Connection refused")),
                  "Upload error: Connection refused", false}),
    [](const auto& info) { return info.param.name; });

// The reader's text quotes the token it stopped at: for a reply of one long, unclosed text that
// was the whole reply on one line of standard error.
TEST(UploadReply, AFaultOfTheReplyIsToldInAFewHundredBytes) {
  Recorder r;
  r.clock = {at_ms(1797292799900)};
  // The string is opened but never closed, so the parser reads the full mebibyte of x as one token
  // before it fails.
  r.reply = reply(200, "{\"secure_url\":\"" + std::string(1u << 20, 'x'));
  auto url = upload_to_cloudinary("jpeg", "f", 1, settings(), r.deps());
  ASSERT_FALSE(url.ok());
  // rfind with position 0 tests for a prefix without searching the rest. The start of the parser's
  // message must survive the shortening.
  EXPECT_EQ(url.error().rfind("JSON parse error: [json.exception.parse_error.101]", 0), 0u);
  EXPECT_LE(url.error().size(), 300u) << url.error().size();
}

}  // namespace
}  // namespace vz
