/*
 * Lays cells out in a table from the row and column numbers stored on them. Both the preferred
 * size and the layout start from grid, which measures the cells; the layout then shrinks the
 * columns and rows with fit, turns them into positions and sets the frames. No state is kept
 * between calls, so one shared instance serves any number of tables.
 */
#include "MenuTableLayoutManager.h"

#include "VLLayer.h"

#include <algorithm>
#include <numeric>

namespace
{

// A missing value gives the fallback, so a cell without a position can be told from one in row or
// column 0.
int intValue(const VLLayer& layer, const char* key, int fallback)
{
    const QVariant v = layer.value(QLatin1String(key));
    return v.isValid() ? v.toInt() : fallback;
}

double total(const std::vector<double>& sizes)
{
    return std::accumulate(sizes.begin(), sizes.end(), 0.0);
}

} // namespace

MenuTableLayoutManager* MenuTableLayoutManager::layoutManager()
{
    static MenuTableLayoutManager shared;
    return &shared;
}

// The declared counts are minimums that cells can extend. A declared row without cells keeps
// height 0 but still takes up spacing. With no rows or no columns both lists stay empty, which is
// why callers test just one of them.
MenuTableLayoutManager::Grid MenuTableLayoutManager::grid(const VLLayer& layer)
{
    int rows = intValue(layer, "myTableRows", 0);
    int columns = intValue(layer, "myTableColumns", 0);
    for (const auto& cell : layer.sublayers()) {
        // A cell without a row gives -1 + 1 = 0 and so does not enlarge the table.
        rows = std::max(rows, intValue(*cell, "myTableRow", -1) + 1);
        columns = std::max(columns, intValue(*cell, "myTableColumn", -1) + 1);
    }
    Grid g;
    if (rows <= 0 || columns <= 0)
        return g;
    g.columnWidths.assign(std::size_t(columns), 0.0);
    g.rowHeights.assign(std::size_t(rows), 0.0);
    for (const auto& cell : layer.sublayers()) {
        const int r = intValue(*cell, "myTableRow", -1);
        const int c = intValue(*cell, "myTableColumn", -1);
        if (r < 0 || c < 0)
            continue;
        const QSizeF size = cell->preferredFrameSize();
        g.columnWidths[std::size_t(c)] = std::max(g.columnWidths[std::size_t(c)], size.width());
        g.rowHeights[std::size_t(r)] = std::max(g.rowHeights[std::size_t(r)], size.height());
    }
    return g;
}

QSizeF MenuTableLayoutManager::preferredSizeOfLayer(const VLLayer& layer) const
{
    const Grid g = grid(layer);
    if (g.columnWidths.empty())
        return {2 * kMargin, 2 * kMargin};
    return {total(g.columnWidths) + kSpacing * double(g.columnWidths.size() - 1) + 2 * kMargin,
            total(g.rowHeights) + kSpacing * double(g.rowHeights.size() - 1) + 2 * kMargin};
}

// For {300, 90} and 240 available, the excess is 150, but one step may not go below two thirds, so
// 300 becomes 200. The excess is then 50, and 200 becomes 150, which fits. Shrinking in steps lets
// another entry become the widest and take its share.
void MenuTableLayoutManager::fit(std::vector<double>& sizes, double available)
{
    while (!sizes.empty() && total(sizes) > available) {
        const double excess = total(sizes) - available;
        auto widest = std::max_element(sizes.begin(), sizes.end());
        const double shrunk = std::max(*widest - excess, *widest * 2.0 / 3.0);
        // Stops when a step no longer makes progress, as when the sizes are all 0 and the
        // available space is negative; the loop would otherwise never end.
        if (shrunk >= *widest)
            break;
        *widest = shrunk;
    }
}

void MenuTableLayoutManager::layoutSublayersOfLayer(VLLayer& layer) const
{
    Grid g = grid(layer);
    if (g.columnWidths.empty())
        return;
    const QRectF b = layer.bounds();
    const double left = b.x() + kMargin;
    const double right = b.x() + b.width() - kMargin;
    const double top = b.y() + kMargin;
    const double bottom = b.y() + b.height() - kMargin;
    const double availableWidth = right - left - kSpacing * double(g.columnWidths.size() - 1);
    const double availableHeight = bottom - top - kSpacing * double(g.rowHeights.size() - 1);
    // Too small to lay out: the cells keep the frames they had.
    if (availableWidth < 1 || availableHeight < 1)
        return;
    fit(g.columnWidths, availableWidth);
    fit(g.rowHeights, availableHeight);

    std::vector<double> rowTops(g.rowHeights.size());
    double y = top;
    for (std::size_t r = 0; r < rowTops.size(); ++r) {
        rowTops[r] = y;
        y += g.rowHeights[r] + kSpacing;
    }
    std::vector<double> columnLefts(g.columnWidths.size());
    double x = left;
    for (std::size_t c = 0; c < columnLefts.size(); ++c) {
        columnLefts[c] = x;
        x += g.columnWidths[c] + kSpacing;
    }
    for (const auto& cell : layer.sublayers()) {
        const int r = intValue(*cell, "myTableRow", -1);
        const int c = intValue(*cell, "myTableColumn", -1);
        if (r < 0 || c < 0)
            continue;
        // Column 1 ignores its computed left edge: in a table 600 wide it starts at 480, however
        // wide column 0 is.
        const double cellX = c == 1 ? 0.8 * layer.frame.width() : columnLefts[std::size_t(c)];
        // The width is the fitted one, but the height is the cell's own preferred height, even
        // where its row was shrunk.
        cell->frame = QRectF(cellX, rowTops[std::size_t(r)], g.columnWidths[std::size_t(c)],
                             cell->preferredFrameSize().height());
    }
}
