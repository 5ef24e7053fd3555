// The held reply bodies and the sweep that drops those the page never read.
#include "framework/reply_bodies.h"

#include <glib.h>

#include <chrono>
#include <memory>
#include <vector>

#include "common/runtime.h"
#include "framework/main_loop.h"

namespace vz::framework {
namespace {

constexpr auto kKeepFor = std::chrono::seconds(60);

// Every body goes on a worker: the store is swept on the main loop too, and a large body's free
// with the trim after it would hold the window for a good part of a second.
void release_on_worker(std::vector<HeldBody> bodies) {
  auto held = std::make_shared<std::vector<HeldBody>>(std::move(bodies));
  runtime::spawn([held] {
    for (HeldBody& body : *held) release_body(std::move(body));
  });
}

ReplyStore& store() {
  // Leaked on purpose: worker threads may still hand bodies over at exit.
  static ReplyStore* instance = new ReplyStore(kKeepFor, release_on_worker);
  return *instance;
}

guint sweep_source = 0;  // main thread only

gboolean on_sweep(gpointer) {
  if (store().sweep() > 0) return G_SOURCE_CONTINUE;
  sweep_source = 0;
  return G_SOURCE_REMOVE;
}

// A sweep runs every few seconds while any body is held, and not at all otherwise.
void arm_sweep() {
  if (sweep_source == 0) sweep_source = g_timeout_add_seconds(5, on_sweep, nullptr);
}

}  // namespace

std::string hold_reply_body(HeldBody body) {
  std::string name = store().put(std::move(body));
  if (name.empty()) return {};
  post_to_main(arm_sweep);
  return std::string(kReplyBodyPath) + name;
}

std::optional<HeldBody> take_reply_body(std::string_view path) {
  if (path.substr(0, kReplyBodyPath.size()) != kReplyBodyPath) return std::nullopt;
  return store().take(path.substr(kReplyBodyPath.size()));
}

void drop_reply_bodies() { store().clear(); }

void release_reply_body(HeldBody body) {
  std::vector<HeldBody> bodies;
  bodies.push_back(std::move(body));
  release_on_worker(std::move(bodies));
}

}  // namespace vz::framework
