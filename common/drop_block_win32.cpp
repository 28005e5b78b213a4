#include "common/drop_block_win32.h"

#include <cstdint>

namespace vimbrel {

std::optional<DropBlock> read_drop_handle(HGLOBAL drop) {
    // Under Wine, GlobalSize answers 0 for values that are no block of ours
    // (garbage, stale or offset handles, stack and image addresses), where
    // GlobalLock of some offset handles still gives a pointer: the size is
    // asked first, and only a block with a size is locked.
    const SIZE_T size = GlobalSize(drop);
    if (size < drop_header_size) return std::nullopt;
    const void* bytes = GlobalLock(drop);
    if (!bytes) return std::nullopt;
    std::optional<DropBlock> block = read_drop_block(static_cast<const std::uint8_t*>(bytes), size);
    GlobalUnlock(drop);
    return block;
}

}  // namespace vimbrel
