// The saved sign-in session: `auth_session.json` in the application data folder, sealed for the
// current user, behind the commands save_auth_session, load_auth_session and clear_auth_session.
#pragma once

#include <filesystem>

#include "commands/command_call.h"
#include "platform/secret_store.h"
#include "session/stored_auth_session.h"

namespace vz::session {

inline constexpr const char* kAuthSessionFile = "auth_session.json";

// The application data folder, created with any missing parent (new folders get mode 0700).
// Fails with "Unable to resolve app data directory: {}" or "Unable to create app data directory:
// {}".
Result<std::filesystem::path> app_data_folder(const AppHandle& app);

// The folder's auth_session.json.
Result<std::filesystem::path> auth_session_path(const AppHandle& app);

// Seals the session and replaces the file with it (mode 0600). Nothing is written when the
// keyring cannot give a key.
Result<Json> save_auth_session(const AppHandle& app, const StoredAuthSession& session,
                               platform::SecretStore& keyring);
// save_auth_session in its two steps: the session sealed with the user's key ("Unable to
// serialize auth session: {}", "Unable to save auth session: {}"), then the file replaced with the
// sealed bytes at `path` (from auth_session_path).
Result<std::string> seal_auth_session(const StoredAuthSession& session,
                                      platform::SecretStore& keyring);
Result<Json> write_auth_session(const std::filesystem::path& path, std::string_view sealed);
// null when there is no file; else the session object. A plain-JSON file is read as it is.
Result<Json> load_auth_session(const AppHandle& app, platform::SecretStore& keyring);
// Removes the file; null also when there was none.
Result<Json> clear_auth_session(const AppHandle& app);

}  // namespace vz::session
