// dispatch_command: the one command handler of the host. It recognises the 20 commands by name,
// reads their arguments by key and runs their bodies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/command_args.h"
#include "commands/command_call.h"

namespace vz {

// True when `call.name` is one of the 20 commands: the call has then been answered, or handed on
// to be answered later from a worker (start_screenshot_loop, the kept records, the keyring's
// commands, the session file's removal, the report commands); `call` is moved from. False for any
// other name: `call` is untouched and the framework answers it.
bool dispatch_command(CommandCall& call);

}  // namespace vz
