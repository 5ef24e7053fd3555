/*
 * Requests enter through start(), which records an entry under a numeric key and either launches
 * it or leaves its key in the lane's queue. Each answer from the HTTP client comes back through
 * ended(), which frees the slot and launches the next key in line. One mutex guards the entries,
 * the name index and both lanes, and callbacks run only after it is released, so they may call
 * back into this object.
 */
#include "net/page_transfers.h"

#include <algorithm>
#include <vector>

#include "common/runtime.h"

namespace vz {
namespace {

// A request body of this size or more is worth a trim of the allocator when it goes.
constexpr std::size_t kTrimAfterRequestBytes = 1u << 20;

}  // namespace

std::shared_ptr<PageTransfers> PageTransfers::create(TransferSlots slots, std::size_t queue) {
  // The constructor is private, so std::make_shared cannot reach it; launch() needs an owning
  // shared_ptr for shared_from_this().
  return std::shared_ptr<PageTransfers>(new PageTransfers(slots, queue));
}

void PageTransfers::start(std::string name, TransferScope scope, HttpRequest request,
                          std::shared_ptr<const AllowList> allow, HttpDone done) {
  std::unique_lock lock(mutex_);
  if (!name.empty() && by_name_.find(name) != by_name_.end()) {
    lock.unlock();
    done(fail(std::string(kTransferNameTaken)));
    return;
  }
  Lane& own = lane(scope);
  // With 32 slots and a queue of 256, a lane holds at most 288 requests; the 289th is refused.
  if (own.running >= own.slots && own.waiting.size() >= queue_) {
    lock.unlock();
    done(fail(std::string(kTransferQueueFull)));
    return;
  }
  const std::uint64_t key = next_key_++;
  Entry& entry = entries_[key];
  entry.name = std::move(name);
  entry.scope = scope;
  entry.request = std::move(request);
  entry.allow = std::move(allow);
  entry.done = std::move(done);
  // Measured now because launch() moves the request out of the entry.
  entry.large = entry.request.body.size() >= kTrimAfterRequestBytes;
  if (!entry.name.empty()) by_name_.emplace(entry.name, key);
  if (own.running < own.slots) {
    ++own.running;
    launch(key);
  } else {
    own.waiting.push_back(key);
    own.queued = true;
  }
}

// The callback's shared_ptr keeps this object alive until the answer arrives. The entry stays in
// the map, holding its name and callback for ended().
void PageTransfers::launch(std::uint64_t key) {
  Entry& entry = entries_.at(key);
  // start_http only queues the transfer, so it is safe under the lock; its answer comes on the
  // transfer thread, which takes the lock in turn.
  entry.transfer = start_http(std::move(entry.request), std::move(entry.allow),
                              [self = shared_from_this(), key](Result<HttpResponse> result) {
                                self->ended(key, std::move(result));
                              });
}

void PageTransfers::ended(std::uint64_t key, Result<HttpResponse> result) {
  HttpDone done;
  bool trim = false;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    done = std::move(it->second.done);
    trim = it->second.large;
    Lane& own = lane(it->second.scope);
    if (!it->second.name.empty()) by_name_.erase(it->second.name);
    entries_.erase(it);
    --own.running;
    while (own.running < own.slots && !own.waiting.empty()) {
      const std::uint64_t next = own.waiting.front();
      own.waiting.pop_front();
      ++own.running;
      launch(next);
    }
    // A burst that queued has drained: what it held is given back as its last transfers end.
    if (own.queued && own.waiting.empty()) {
      trim = true;
      // With 2 slots and 3 requests, the first end launches the third and leaves 2 running, so the
      // flag stays set and the next two ends trim as well; the last one clears it.
      own.queued = own.running > 0;
    }
  }
  done(std::move(result));
  if (trim) runtime::trim_memory_soon();
}

bool PageTransfers::cancel(std::string_view name) {
  HttpDone done;
  bool trim = false;
  {
    std::lock_guard lock(mutex_);
    auto named = by_name_.find(name);
    if (named == by_name_.end()) return false;
    const std::uint64_t key = named->second;
    Entry& entry = entries_.at(key);
    // Transfer ids start at 1, so 0 marks an entry still waiting.
    if (entry.transfer != 0) {
      // Its answer, the cancellation, comes through ended() like any other.
      cancel_http(entry.transfer);
      // The name stays taken until ended() runs; reusing it before then is refused.
      return true;
    }
    Lane& own = lane(entry.scope);
    // A waiting entry holds no slot, so the running count stays as it is. A key left behind would
    // make launch() throw on the missing entry.
    own.waiting.erase(std::remove(own.waiting.begin(), own.waiting.end(), key), own.waiting.end());
    done = std::move(entry.done);
    trim = entry.large;
    if (own.queued && own.waiting.empty()) {
      trim = true;
      own.queued = own.running > 0;
    }
    by_name_.erase(named);
    entries_.erase(key);
  }
  done(fail(std::string(kTransferCancelled)));
  if (trim) runtime::trim_memory_soon();
  return true;
}

void PageTransfers::cancel_all() {
  std::vector<HttpDone> waited;
  {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.transfer != 0) {
        // Ended through ended(), whose next-in-line finds the waiting ones gone.
        cancel_http(it->second.transfer);
        ++it;
        continue;
      }
      waited.push_back(std::move(it->second.done));
      if (!it->second.name.empty()) by_name_.erase(it->second.name);
      it = entries_.erase(it);
    }
    // These keys' entries are erased above, so ended() must not find them here.
    general_.waiting.clear();
    terminal_.waiting.clear();
  }
  for (HttpDone& done : waited) done(fail(std::string(kTransferCancelled)));
}

// A snapshot: the count may change once the lock is released.
std::size_t PageTransfers::running(TransferScope scope) const {
  std::lock_guard lock(mutex_);
  return lane(scope).running;
}

std::size_t PageTransfers::waiting(TransferScope scope) const {
  std::lock_guard lock(mutex_);
  return lane(scope).waiting.size();
}

}  // namespace vz
