#pragma once

#include "VLPixels.h"

#include <array>
#include <span>
#include <vector>

// Column spans [begin, end) in each of a range of rows, each row's merged and in order. A row
// keeps at most kPerRow spans: a span that would make more is left out, so what a row holds is
// always within what was added to it. Not thread-safe.
class VLRowSpans
{
public:
    static constexpr int kPerRow = 4;

    // Rows top .. top + rows - 1, all empty.
    VLRowSpans(int top, int rows);

    // Adds [begin, end) to row `y`, joining the spans it touches; rows outside are ignored.
    void add(int y, int begin, int end);

    // Row `y`'s spans, left to right; none outside the rows.
    std::span<const VLPixels::Run> row(int y) const;

private:
    struct Row {
        std::array<VLPixels::Run, kPerRow> spans;
        int count = 0;
    };

    int mTop;
    std::vector<Row> mRows;
};
