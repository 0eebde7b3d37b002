#include "VLRowSpans.h"

#include <algorithm>

VLRowSpans::VLRowSpans(int top, int rows) : mTop(top), mRows(std::size_t(std::max(0, rows))) {}

void VLRowSpans::add(int y, int begin, int end)
{
    if (begin >= end || y < mTop || y - mTop >= int(mRows.size()))
        return;
    Row& row = mRows[std::size_t(y - mTop)];
    // The spans left of the new one, those it touches (joined into it) and those right of it.
    VLPixels::Run joined{begin, end};
    int left = 0;
    while (left < row.count && row.spans[std::size_t(left)].end < begin)
        ++left;
    int right = left;
    while (right < row.count && row.spans[std::size_t(right)].begin <= end) {
        joined.begin = std::min(joined.begin, row.spans[std::size_t(right)].begin);
        joined.end = std::max(joined.end, row.spans[std::size_t(right)].end);
        ++right;
    }
    const int count = row.count - (right - left) + 1;
    if (count > kPerRow)
        return;
    // The spans right of it move into place (one on where it touched none), then it goes in.
    auto* spans = row.spans.data();
    if (right == left)
        std::move_backward(spans + right, spans + row.count, spans + row.count + 1);
    else
        std::move(spans + right, spans + row.count, spans + left + 1);
    spans[left] = joined;
    row.count = count;
}

std::span<const VLPixels::Run> VLRowSpans::row(int y) const
{
    if (y < mTop || y - mTop >= int(mRows.size()))
        return {};
    const Row& row = mRows[std::size_t(y - mTop)];
    return {row.spans.data(), std::size_t(row.count)};
}
