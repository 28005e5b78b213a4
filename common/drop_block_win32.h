// The drop block behind the handle of a file drop: a WM_DROPFILES's, or the
// files' block of a drag that a drop target takes.
#pragma once

#include <windows.h>

#include <optional>

#include "common/drop_block.h"

namespace vimbrel {

// The block, when the handle is a global block of this process that holds
// a whole one (read_drop_block); nullopt for any other value. The handle is
// only read, never released.
std::optional<DropBlock> read_drop_handle(HGLOBAL drop);

}  // namespace vimbrel
