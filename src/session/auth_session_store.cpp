// The session file's three operations, in the order of steps the commands promise, so each
// failure carries the text of the step that failed.
#include "session/auth_session_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/files.h"
#include "common/os_error.h"
#include "common/utf8.h"
#include "session/session_seal.h"

namespace vz::session {
namespace {

// Maps the session between memory, its sealed form and the file, and answers with JSON. Saving
// serializes, seals, finds the path and writes; loading finds the path, reads, unseals if needed
// and parses. The save is split into seal_auth_session and write_auth_session so a caller can run
// the keyring part and the file part at different times. Errors travel up as text, with the failed
// step put in front of the cause.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Checks the encoding before parsing, so bad bytes are reported as a read failure with a byte
// offset and not as a parse failure.
Result<StoredAuthSession> parse_json_text(std::string_view text) {
  if (auto bad = utf8::first_invalid(text)) {
    return fail("Unable to read auth session: invalid UTF-8 at byte " + std::to_string(*bad));
  }
  auto session = parse_stored_auth_session(text);
  if (!session) return fail("Unable to parse auth session: " + session.error());
  return session;
}

}  // namespace

Result<std::filesystem::path> app_data_folder(const AppHandle& app) {
  auto folder = app.app_data_dir();
  if (!folder) return fail("Unable to resolve app data directory: " + folder.error());
  auto created = files::create_directories(*folder, kFolderMode);
  if (!created) return fail("Unable to create app data directory: " + created.error());
  return folder;
}

// Not a pure lookup: through app_data_folder it creates the folder, so loading and clearing do
// that too.
Result<std::filesystem::path> auth_session_path(const AppHandle& app) {
  auto folder = app_data_folder(app);
  if (!folder) return folder;
  return *folder / kAuthSessionFile;
}

Result<std::string> seal_auth_session(const StoredAuthSession& session,
                                      platform::SecretStore& keyring) {
  auto json = serialize_stored_auth_session(session);
  if (!json) return fail("Unable to serialize auth session: " + json.error());
  // The result is tested only after the wipe below, so the JSON is cleared when sealing fails as
  // well.
  auto sealed = seal(*json, keyring);
  // The plain JSON holds the token: wipe it as soon as it is sealed.
  OPENSSL_cleanse(json->data(), json->size());
  if (!sealed) return fail("Unable to save auth session: " + sealed.error());
  return sealed;
}

Result<Json> write_auth_session(const std::filesystem::path& path, std::string_view sealed) {
  // The folder holds the sealed token: keep other users out of it.
  files::restrict_to_owner(path.parent_path());
  auto written = files::replace_file(path, sealed, kFileMode);
  if (!written) return fail("Unable to save auth session: " + written.error());
  return Json(nullptr);
}

Result<Json> save_auth_session(const AppHandle& app, const StoredAuthSession& session,
                               platform::SecretStore& keyring) {
  // Sealing comes first: if the keyring fails, neither the folder nor the file has been touched.
  auto sealed = seal_auth_session(session, keyring);
  if (!sealed) return std::move(sealed).take_error();
  auto path = auth_session_path(app);
  if (!path) return std::move(path).take_error();
  return write_auth_session(*path, *sealed);
}

Result<Json> load_auth_session(const AppHandle& app, platform::SecretStore& keyring) {
  auto path = auth_session_path(app);
  if (!path) return std::move(path).take_error();
  struct stat st {};
  if (::stat(path->c_str(), &st) != 0) return Json(nullptr);
  auto content = files::read_file(*path);
  if (!content) return fail("Unable to read auth session: " + content.error());
  Result<StoredAuthSession> session = fail("");
  // Plain JSON is recognized before the keyring is used, so such a file loads without a key.
  if (is_plain_form(*content)) {
    session = parse_json_text(*content);
  } else {
    auto plain = open(*content, keyring);
    if (!plain) return fail("Unable to read auth session: " + plain.error());
    session = parse_json_text(plain->view());
  }
  OPENSSL_cleanse(content->data(), content->size());
  // Checked after the wipe, so a file that fails to parse is also cleared from this buffer.
  if (!session) return std::move(session).take_error();
  return stored_auth_session_json(*session);
}

Result<Json> clear_auth_session(const AppHandle& app) {
  auto path = auth_session_path(app);
  if (!path) return std::move(path).take_error();
  // ENOENT means there was nothing to remove, which is the wanted end state, so clearing twice
  // succeeds.
  if (::unlink(path->c_str()) != 0 && errno != ENOENT) {
    return fail("Unable to clear auth session: " + os_error_text(errno));
  }
  return Json(nullptr);
}

}  // namespace vz::session
