// Placeholder until the X11 probe lands: no foreground window is known.
#include "platform/active_window.h"

namespace vz::platform {

ActiveWindow active_window() { return {"Unknown", ""}; }

}  // namespace vz::platform
