// The one way onto the GTK main thread.
#pragma once

#include <functional>

namespace vz::framework {

// Runs `task` on the main loop. Safe from any thread; the closure is freed even if the loop
// never runs it.
void post_to_main(std::function<void()> task);

}  // namespace vz::framework
