#pragma once

#include "MenuLayoutManager.h"

#include <vector>

// Lays the sublayers out as a table by their "myTableRow" and "myTableColumn" values: columns as
// wide as their widest cell, rows as tall as their tallest, 8 apart within 30 margins, row 0 at
// the top; the cells of column 1 start at 0.8 of the table's width. When the columns (or rows) do
// not fit, the widest shrinks, by at most a third a step, until they do.
class MenuTableLayoutManager : public MenuLayoutManager
{
public:
    static MenuTableLayoutManager* layoutManager();
    QSizeF preferredSizeOfLayer(const VLLayer& layer) const override;
    void layoutSublayersOfLayer(VLLayer& layer) const override;

    // Shrinks the widest of `sizes` (the first on a tie) until they add up to at most `available`.
    static void fit(std::vector<double>& sizes, double available);

private:
    struct Grid {
        std::vector<double> columnWidths;
        std::vector<double> rowHeights;
    };
    static Grid grid(const VLLayer& layer);
};
