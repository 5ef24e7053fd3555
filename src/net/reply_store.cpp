// The held reply bodies.
#include "net/reply_store.h"

#include <openssl/rand.h>

#include "common/hex.h"
#include "common/runtime.h"

namespace vz {
namespace {

// A body of this size or more is worth a trim of the allocator when it goes.
constexpr std::size_t kTrimAfterReplyBytes = 1u << 20;

std::string random_name() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  return hex_text(bytes, sizeof bytes);
}

}  // namespace

void release_body(HeldBody body) {
  const bool large = body.bytes.capacity() >= kTrimAfterReplyBytes;
  std::string().swap(body.bytes);
  body.share.reset();
  if (large) runtime::trim_memory_soon();
}

std::string ReplyStore::put(HeldBody body, Clock::time_point now) {
  std::string name = random_name();
  if (name.empty()) {
    std::vector<HeldBody> refused;
    refused.push_back(std::move(body));
    drop(std::move(refused));
    return {};
  }
  sweep(now);
  std::lock_guard lock(mutex_);
  entries_.insert_or_assign(name, Entry{std::move(body), now + keep_for_});
  return name;
}

std::optional<HeldBody> ReplyStore::take(std::string_view name, Clock::time_point now) {
  sweep(now);
  std::lock_guard lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  HeldBody body = std::move(it->second.body);
  entries_.erase(it);
  return body;
}

std::size_t ReplyStore::sweep(Clock::time_point now) {
  std::vector<HeldBody> expired;
  std::size_t left = 0;
  {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.until <= now) {
        expired.push_back(std::move(it->second.body));
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
    left = entries_.size();
  }
  // Freed outside the lock: a trim may take a moment.
  if (!expired.empty()) drop(std::move(expired));
  return left;
}

void ReplyStore::clear() {
  std::vector<HeldBody> all;
  {
    std::lock_guard lock(mutex_);
    for (auto& [name, entry] : entries_) all.push_back(std::move(entry.body));
    entries_.clear();
  }
  if (!all.empty()) drop(std::move(all));
}

void ReplyStore::drop(std::vector<HeldBody> bodies) {
  if (release_) {
    release_(std::move(bodies));
    return;
  }
  for (HeldBody& body : bodies) release_body(std::move(body));
}

}  // namespace vz
