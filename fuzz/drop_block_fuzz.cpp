// The drop block reader on arbitrary bytes: no read outside the block, and
// a block taken as a drop holds exactly what its bytes say.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <vector>

#include "common/drop_block.h"

using namespace vimbrel;

namespace {

#define check(ok) ((ok) ? void() : fail(__LINE__))
[[noreturn]] void fail(int line) {
    std::fprintf(stderr, "drop_block_fuzz: rule at line %d broken\n", line);
    std::abort();
}

// The names and their ends fill the block from the offset on, up to the
// empty name, which lies inside the block.
template <class Name>
void check_names(const std::uint8_t* data, std::size_t size, const std::vector<Name>& names) {
    using Unit = std::make_unsigned_t<typename Name::value_type>;
    constexpr std::size_t unit = sizeof(Unit);
    std::size_t at =
        data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::size_t>(data[3]) << 24;
    check(at >= drop_header_size);
    for (const Name& n : names) {
        check(!n.empty());
        for (auto u : n) {
            check(u != 0);
            check(at + unit <= size);
            const unsigned bytes = unit == 1 ? data[at] : data[at] | data[at + 1] << 8;
            check(static_cast<Unit>(u) == bytes);
            at += unit;
        }
        at += unit;
    }
    check(at + unit <= size);
    for (std::size_t i = 0; i < unit; ++i) check(data[at + i] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<DropBlock> b = read_drop_block(data, size);
    if (!b) return 0;
    check(size >= drop_header_size);
    if (b->wide) {
        check(b->names.empty());
        check_names(data, size, b->wide_names);
    } else {
        check(b->wide_names.empty());
        check_names(data, size, b->names);
    }
    return 0;
}
