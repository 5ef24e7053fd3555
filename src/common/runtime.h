// The asynchronous runtime: a small pool of worker threads created on first use. Blocking work
// (bridge decodes, report saves, the updater's steps) runs here and posts its result back; HTTP
// transfers wait on the transfer thread of net/http_client.h instead, holding none of these.
#pragma once

#include <chrono>
#include <functional>

namespace vz::runtime {

// Queues `task` on a worker thread. The pool is created by the first call and lives as long as
// the process; tasks still queued or running when the process exits end with it.
void spawn(std::function<void()> task);

// Runs `task` on a thread of its own beside the pool, for the task that lasts as long as the
// process (the screenshot loop), which would otherwise keep one of the pool's threads for good.
// A second task given here would wait for the first to end.
void spawn_lifelong_task(std::function<void()> task);

// Queues `task` on the keyring's own worker thread: keyring calls (the Secret Service may take
// seconds, or hang until its time-out) run one at a time in the order queued, so they hold back
// only each other, never the main loop or the other tasks.
void spawn_keyring_task(std::function<void()> task);

// Queues `task` on the worker of the files the program must leave complete (the saved session):
// their writes and removals run one at a time in the order queued, never behind a keyring call.
void spawn_file_task(std::function<void()> task);

// Waits until the file tasks queued so far have run, at most `limit`; true when none is left.
// The process calls it as it ends, so that a sign-out asked for is on disk before it goes.
bool finish_file_tasks(std::chrono::milliseconds limit);

}  // namespace vz::runtime
