// The keyring on libsecret's binary calls. Items carry one attribute, `target`; the schema name is
// not matched, so an item written by another tool under the same target is found as well.
#include "platform/secret_service.h"

#include <libsecret/secret.h>

#include <string>

namespace vz::platform {
namespace {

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
  if (error != nullptr) g_error_free(error);
  return fail(std::move(text));
}

class LibsecretStore final : public SecretStore {
 public:
  Result<std::optional<SecureBytes>> lookup(std::string_view target) override {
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

  Status store(std::string_view target, std::string_view label, std::string_view secret) override {
    const std::string name(target);
    const std::string item_label(label);
    // libsecret copies the bytes into its own non-pageable memory.
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()),
                                          "application/octet-stream");
    GError* error = nullptr;
    const gboolean stored =
        secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, item_label.c_str(),
                                          value, nullptr, &error, "target", name.c_str(), nullptr);
    secret_value_unref(value);
    if (!stored || error != nullptr) return take_gerror(error);
    return ok_status();
  }

  Status remove(std::string_view target) override {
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

SecretStore& system_keyring() {
  static LibsecretStore store;
  return store;
}

}  // namespace vz::platform
