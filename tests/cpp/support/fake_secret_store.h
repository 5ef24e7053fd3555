// An in-memory keyring for tests: secrets by target, with switches that make each call fail.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/secret_store.h"

namespace vz::testing {

// Keeps secrets and their labels in two maps keyed by target, in place of the system's keyring.
// Code under test goes through lookup, store and remove, which count each call and can be told to
// fail; the test itself uses put, get and label to prepare and inspect the contents without
// touching the counters. A set error stays in force until the test clears it. There is no lock, so
// calls from several threads need their own ordering.
class FakeSecretStore final : public platform::SecretStore {
 public:
  // When set, the matching call fails with this cause.
  std::optional<std::string> lookup_error, store_error, remove_error;
  // Failed calls count too, because each method increments its counter before it checks for an
  // error.
  int lookups = 0, stores = 0, removes = 0;

  Result<std::optional<SecureBytes>> lookup(std::string_view target) override {
    ++lookups;
    if (lookup_error) return fail(*lookup_error);
    auto it = items_.find(std::string(target));
    // An unknown target is a success with no value inside, which callers must tell apart from a
    // failed lookup.
    if (it == items_.end()) return std::optional<SecureBytes>{};
    return std::optional<SecureBytes>{SecureBytes(it->second.data(), it->second.size())};
  }
  Status store(std::string_view target, std::string_view label, std::string_view secret) override {
    ++stores;
    // The failure returns before either map changes, so an earlier secret for the target survives
    // a failed store.
    if (store_error) return fail(*store_error);
    items_[std::string(target)] = std::string(secret);
    labels_[std::string(target)] = std::string(label);
    return ok_status();
  }
  Status remove(std::string_view target) override {
    ++removes;
    if (remove_error) return fail(*remove_error);
    // Erasing a target that isn't there does nothing and still succeeds. The label is kept, so
    // label() can be read after a removal.
    items_.erase(std::string(target));
    return ok_status();
  }

  // Works even while store_error is set, and records no label.
  void put(const std::string& target, std::string secret) { items_[target] = std::move(secret); }
  std::optional<std::string> get(const std::string& target) const {
    auto it = items_.find(target);
    if (it == items_.end()) return std::nullopt;
    return it->second;
  }
  std::string label(const std::string& target) const {
    auto it = labels_.find(target);
    // An unknown target and an empty label both give an empty string.
    return it == labels_.end() ? std::string() : it->second;
  }

 private:
  std::map<std::string, std::string> items_;
  std::map<std::string, std::string> labels_;
};

}  // namespace vz::testing
