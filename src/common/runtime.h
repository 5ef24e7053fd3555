// The asynchronous runtime: a small pool of worker threads created on first use, and lanes beside
// it. The pool runs short work only (report files, the check of a downloaded update, freeing
// memory) and posts its result back; nothing on it waits on a peer: HTTP transfers, the
// updater's included, wait on the transfer thread of net/http_client.h instead.
#pragma once

#include <chrono>
#include <functional>

namespace vz::runtime {

// Queues `task` on a worker thread. The pool is created by the first call and lives as long as
// the process; tasks still queued or running when the process exits end with it.
void spawn(std::function<void()> task);

// Queues `task` on the decode lane: the decodes of the page's large messages, which every call
// sent after one waits for. Nothing else runs there, so a message waits for nothing but the
// decodes before it, however busy the pool is.
void spawn_decode_task(std::function<void()> task);

// Asks for the allocator's free memory to be handed back to the system after large buffers have
// gone: on a thread of its own, once the asks have paused for a moment (2 s after the first at
// the latest), so that a burst is trimmed once, after it, rather than at every buffer. Any thread.
void trim_memory_soon();

// Queues `task` on the lane of the lines written to the standard streams: a pipe that nobody
// reads holds the writes there, and nothing else.
void spawn_output_task(std::function<void()> task);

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
