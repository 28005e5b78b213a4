#include "common/dialog_fit.h"

#include <algorithm>
#include <cstddef>

namespace vimbrel {

namespace {

bool rows_overlap(const Box& a, const Box& b) { return a.top < b.bottom && b.top < a.bottom; }
bool columns_overlap(const Box& a, const Box& b) { return a.left < b.right && b.left < a.right; }

bool holds(const Box& outer, const Box& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// One rule of the layout: `to` lies right of (or below) `from` and keeps
// at least `space` from it; for a member, `to` is its container.
struct Push {
    std::size_t from;
    std::size_t to;
    int space;
};

struct Member {
    std::size_t container;
    std::size_t member;
};

}  // namespace

Box needed_box(const FitControl& c) {
    Box b = c.box;
    Extent need{};
    switch (c.kind) {
    case FitKind::fixed:
        return b;
    case FitKind::line:
        need = c.one_line;
        break;
    case FitKind::container:
        need = {c.one_line.width, 0};  // a caption widens the box; what it holds heightens it
        break;
    case FitKind::text:
        if (c.wrapped.width <= b.width() && c.wrapped.height <= b.height()) return b;
        // A label, room for one line: longer. A paragraph: more lines.
        need = (c.line_height <= 0 || b.height() < 2 * c.line_height) ? c.one_line : c.wrapped;
        break;
    }
    b.right = b.left + std::max(b.width(), need.width);
    b.bottom = b.top + std::max(b.height(), need.height);
    return b;
}

DialogFit fit_dialog(const std::vector<FitControl>& controls, int client_width, int client_height,
                     const FitSpacing& spacing) {
    const std::size_t n = controls.size();
    DialogFit fit;
    fit.client_width = client_width;
    fit.client_height = client_height;
    fit.boxes.reserve(n);
    for (const FitControl& c : controls) fit.boxes.push_back(needed_box(c));

    // The rules, read from the template's layout.
    const auto contains = [&](std::size_t g, std::size_t m) {
        return g != m && controls[g].kind == FitKind::container &&
               holds(controls[g].box, controls[m].box);
    };
    std::vector<Push> across, down;
    std::vector<Member> members;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            if (contains(i, j)) {
                members.push_back({i, j});
                continue;
            }
            if (contains(j, i)) continue;
            const Box& a = controls[i].box;
            const Box& b = controls[j].box;
            if (b.left >= a.right && rows_overlap(a, b))
                across.push_back({i, j, std::min(b.left - a.right, spacing.gap_x)});
            if (b.top >= a.bottom && columns_overlap(a, b))
                down.push_back({i, j, b.top - a.bottom});
        }
    }

    // Each pass only moves boxes right or down and grows containers, towards
    // the least layout that keeps every rule; the rules come from a layout
    // without cycles, so it settles within a pass per control.
    std::vector<Box>& at = fit.boxes;
    const auto move_to = [](Box& b, int left, int top) {
        const int dx = std::max(0, left - b.left), dy = std::max(0, top - b.top);
        b.left += dx;
        b.right += dx;
        b.top += dy;
        b.bottom += dy;
        return dx > 0 || dy > 0;
    };
    bool moved = true;
    for (std::size_t pass = 0; moved && pass < 2 * n + 2; ++pass) {
        moved = false;
        for (const Push& p : across) moved |= move_to(at[p.to], at[p.from].right + p.space, 0);
        for (const Push& p : down) moved |= move_to(at[p.to], 0, at[p.from].bottom + p.space);
        for (const Member& m : members) {
            const Box& og = controls[m.container].box;
            const Box& om = controls[m.member].box;
            Box& g = at[m.container];
            Box& b = at[m.member];
            moved |= move_to(b, g.left + (om.left - og.left), g.top + (om.top - og.top));
            const int right = b.right + std::min(og.right - om.right, spacing.gap_x);
            const int bottom = b.bottom + (og.bottom - om.bottom);
            if (g.right < right || g.bottom < bottom) {
                g.right = std::max(g.right, right);
                g.bottom = std::max(g.bottom, bottom);
                moved = true;
            }
        }
    }

    for (std::size_t i = 0; i < n; ++i) {
        const Box& o = controls[i].box;
        const Box& b = at[i];
        if (b == o) continue;
        fit.changed = true;
        if (b.right != o.right) {
            const int keep = std::max(spacing.margin_min_x,
                                      std::min(client_width - o.right, spacing.margin_keep_x));
            fit.client_width = std::max(fit.client_width, b.right + keep);
        }
        if (b.bottom != o.bottom) {
            const int keep = std::max(spacing.margin_min_y, client_height - o.bottom);
            fit.client_height = std::max(fit.client_height, b.bottom + keep);
        }
    }
    return fit;
}

}  // namespace vimbrel
