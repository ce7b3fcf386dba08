#pragma once
// A grid layout group (see layout_group.hpp): children in cells of cellSize, spacing apart,
// filled row by row from the top-left. The column count is as many cells as fit the free
// width (at least one), or fixed by the constraint (a fixed row count gives as many columns
// as the rows need). The block of used cells is placed by childAlignment.
#include <cstdint>

#include "engine/core/enum_info.hpp"
#include "engine/widgets/layout_group.hpp"

namespace engine {

enum class GridConstraint : std::int32_t { Flexible, FixedColumnCount, FixedRowCount };
PENNANTIA_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 s);
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 s);
    GridConstraint constraint() const { return constraint_; }
    /// The count a fixed constraint uses (at least 1).
    int constraintCount() const { return constraintCount_; }
    void setConstraint(GridConstraint c, int count = 2);

    /// Columns for n children inside a free width.
    int columnsFor(int n, float freeWidth) const;

    void visitFields(FieldVisitor& v) override;

protected:
    void arrange(const Rect& ownRect, const std::vector<RectTransform*>& children) override;

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace engine
