// The keyring on libsecret's binary calls. Items carry one attribute, `target`; the schema name is
// not matched, so an item written by another tool under the same target is found as well.
#include "platform/secret_service.h"

#include <gio/gio.h>

// The calls on items by their paths are in the part of the API marked as subject to change.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "common/keyring_gate.h"

namespace vz::platform {
namespace {

// When the calls of this thread were queued; none outside a QueuedKeyringCall (they count as
// queued just now).
thread_local std::optional<std::chrono::steady_clock::time_point> t_queued_at;

KeyringGate& gate() {
  static KeyringGate instance;
  return instance;
}

// The cause of the last failure of this thread that was the Secret Service not answering.
thread_local std::optional<std::string> t_unanswered;

bool is_unanswered(const GError* error) {
  return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT);
}

// One call through the gate: refused at once while the keyring is known not to answer to calls
// queued as early as this one; otherwise run, and its outcome recorded.
template <class Call>
auto through_gate(Call call) -> decltype(call()) {
  const auto queued_at = t_queued_at.value_or(std::chrono::steady_clock::now());
  if (auto refused = gate().refusal(queued_at)) return fail(*refused);
  t_unanswered.reset();
  auto outcome = call();
  gate().record(std::chrono::steady_clock::now(), t_unanswered);
  t_unanswered.reset();
  return outcome;
}

const SecretSchema* schema() {
  static const SecretSchema kSchema = {"com.rorivovare.verarozuzova.Secret",
                                       SECRET_SCHEMA_DONT_MATCH_NAME,
                                       {
                                           {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       },
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
  return &kSchema;
}

// Takes ownership of the GError and turns it into the cause text of an error.
Error take_gerror(GError* error) {
  std::string text = error != nullptr && error->message != nullptr
                         ? std::string(error->message)
                         : std::string("the Secret Service did not answer");
  if (error == nullptr || is_unanswered(error)) {
    if (!t_unanswered) t_unanswered = text;
  }
  if (error != nullptr) g_error_free(error);
  return fail(std::move(text));
}

// Items of the same target that hold another secret (written by another tool with more
// attributes, or kept in another collection) would make a later lookup return either one: delete
// them. The stored item is told by its secret, not by its attributes, because a just-created item
// may not show its attributes yet. The items are taken by their paths, one at a time: an item
// whose secret cannot be read (a just-created one may come without it, a locked one never has
// it) is kept, as it may be the one just stored, and one that has gone since the search is already
// what this wants (the daemon answers a path it no longer has with an unknown object or method).
bool is_gone(const GError* error) {
  return g_error_matches(error, SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
}

Status remove_other_copies(GHashTable* attributes, std::string_view secret) {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (service == nullptr) return take_gerror(error);
  gchar** unlocked = nullptr;
  Status result = ok_status();
  if (!secret_service_search_for_dbus_paths_sync(service, nullptr, attributes, nullptr, &unlocked,
                                                 nullptr, &error)) {
    result = take_gerror(error);
  }
  for (gchar** path = unlocked; path != nullptr && *path != nullptr && result.ok(); ++path) {
    SecretValue* value =
        secret_service_get_secret_for_dbus_path_sync(service, *path, nullptr, nullptr);
    if (value == nullptr) continue;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    const bool same =
        length == secret.size() && (length == 0 || std::memcmp(bytes, secret.data(), length) == 0);
    secret_value_unref(value);
    if (same || secret_service_delete_item_dbus_path_sync(service, *path, nullptr, &error))
      continue;
    if (is_gone(error)) {
      g_clear_error(&error);
    } else {
      result = take_gerror(error);
    }
  }
  g_strfreev(unlocked);
  g_object_unref(service);
  return result;
}

class LibsecretStore final : public SecretStore {
 public:
  Result<std::optional<SecureBytes>> lookup(std::string_view target) override {
    return through_gate([&] { return lookup_now(target); });
  }

  Status store(std::string_view target, std::string_view label, std::string_view secret) override {
    return through_gate([&] { return store_now(target, label, secret); });
  }

  Status remove(std::string_view target) override {
    return through_gate([&] { return remove_now(target); });
  }

 private:
  Result<std::optional<SecureBytes>> lookup_now(std::string_view target) {
    const std::string name(target);
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(schema(), nullptr, &error, "target",
                                                            name.c_str(), nullptr);
    if (error != nullptr) {
      if (value != nullptr) secret_value_unref(value);
      return take_gerror(error);
    }
    if (value == nullptr) return std::optional<SecureBytes>{};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::optional<SecureBytes> copy{SecureBytes(bytes, bytes != nullptr ? length : 0)};
    secret_value_unref(value);
    return copy;
  }

  Status store_now(std::string_view target, std::string_view label, std::string_view secret) {
    const std::string name(target);
    const std::string item_label(label);
    // Written with the one attribute and no schema name, the form other keyring tools write, so
    // that storing replaces such an item instead of adding a second one beside it.
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("target"), const_cast<char*>(name.c_str()));
    // libsecret copies the bytes into its own non-pageable memory.
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()),
                                          "application/octet-stream");
    GError* error = nullptr;
    const gboolean stored = secret_password_storev_binary_sync(
        nullptr, attributes, SECRET_COLLECTION_DEFAULT, item_label.c_str(), value, nullptr, &error);
    secret_value_unref(value);
    Status result = stored && error == nullptr ? ok_status() : Status(take_gerror(error));
    if (result.ok()) result = remove_other_copies(attributes, secret);
    g_hash_table_unref(attributes);
    return result;
  }

  Status remove_now(std::string_view target) {
    const std::string name(target);
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "target", name.c_str(), nullptr);
    if (error != nullptr) return take_gerror(error);
    // A locked collection can leave the item where it was without any error: look again,
    // without unlocking anything, so that such a clear is never reported as done.
    GList* left = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error,
                                              "target", name.c_str(), nullptr);
    if (error != nullptr) {
      g_list_free_full(left, g_object_unref);
      return take_gerror(error);
    }
    const bool still_there = left != nullptr;
    g_list_free_full(left, g_object_unref);
    if (still_there) return fail("the item is still in the keyring (its collection is locked)");
    return ok_status();
  }
};

}  // namespace

QueuedKeyringCall::QueuedKeyringCall(std::chrono::steady_clock::time_point queued_at)
    : previous_(t_queued_at) {
  t_queued_at = queued_at;
}

QueuedKeyringCall::~QueuedKeyringCall() { t_queued_at = previous_; }

SecretStore& system_keyring() {
  static LibsecretStore store;
  return store;
}

}  // namespace vz::platform
