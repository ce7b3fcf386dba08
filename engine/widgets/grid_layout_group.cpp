/*
 * Lays children out in equal cells, row by row, and aligns the block they form inside the padded
 * rect. Setters mark the layout dirty only on a real change, and arrange() derives the rows from
 * the column count.
 */
#include "engine/widgets/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/data/field_visitor.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace engine {

void GridLayoutGroup::setCellSize(Vec2 s) {
    if (s == cellSize_)
        return;
    cellSize_ = s;
    markDirty();
}

void GridLayoutGroup::setSpacing(Vec2 s) {
    if (s == spacing_)
        return;
    spacing_ = s;
    markDirty();
}

void GridLayoutGroup::setConstraint(GridConstraint c, int count) {
    // Clamped before the comparison, so asking for 0 when the count is already 1 changes nothing.
    count = std::max(1, count);
    if (c == constraint_ && count == constraintCount_)
        return;
    constraint_ = c;
    constraintCount_ = count;
    markDirty();
}

int GridLayoutGroup::columnsFor(int n, float freeWidth) const {
    if (n <= 0)
        return 1;
    switch (constraint_) {
    case GridConstraint::FixedColumnCount:
        return std::max(1, constraintCount_);
    case GridConstraint::FixedRowCount: {
        const int rows = std::max(1, constraintCount_);
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        return std::max(1, (n + rows - 1) / rows);
    }
    case GridConstraint::Flexible:
        break;
    }
    const float step = cellSize_.x + spacing_.x;
    // Cells that do not advance would make the division meaningless, so all children share one
    // row.
    if (!(step > 0))
        return n;
    // The last cell needs no spacing after it, hence the added one: width 320, cells 100 and
    // spacing 10 give 330 / 110 = 3. The small extra keeps rounding error from losing an exact
    // fit.
    const int fit = static_cast<int>(std::floor((freeWidth + spacing_.x + 0.001f) / step));
    return std::max(1, fit);
}

void GridLayoutGroup::arrange(const Rect& ownRect, const std::vector<RectTransform*>& children) {
    if (children.empty())
        return;
    const Rect inner = innerRect(ownRect);
    const int n = static_cast<int>(children.size());
    const int columns = columnsFor(n, inner.width);
    // With fewer children than columns, only the filled cells count towards the width being
    // aligned.
    const int used = std::min(columns, n);
    const int rows = (n + columns - 1) / columns;
    const Vec2 block{used * cellSize_.x + (used - 1) * spacing_.x,
                     rows * cellSize_.y + (rows - 1) * spacing_.y};
    const Vec2 f = alignmentFactors(childAlignment());
    const Padding pad = padding();
    const Vec2 start{pad.left + (inner.width - block.x) * f.x,
                     pad.top + (inner.height - block.y) * f.y};
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        place(*children[static_cast<std::size_t>(i)],
              {start.x + col * (cellSize_.x + spacing_.x),
               start.y + row * (cellSize_.y + spacing_.y)},
              cellSize_);
    }
}

void GridLayoutGroup::visitFields(FieldVisitor& v) {
    LayoutGroup::visitFields(v);
    field(v, "cellSize", cellSize_);
    field(v, "spacing", spacing_);
    field(v, "constraint", constraint_);
    field(v, "constraintCount", constraintCount_);
    // Loaded values bypass setConstraint(), so its minimum is applied here.
    if (v.reading())
        constraintCount_ = std::max(1, constraintCount_);
}

} // namespace engine
