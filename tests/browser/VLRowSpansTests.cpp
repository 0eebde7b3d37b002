/*
 * Checks how VLRowSpans keeps the spans of a row: in order, joined where they overlap or touch,
 * and no more than four apart. Both tests fill a fresh object with add() and read it back through
 * rowOf(), whose pairs can be compared with a literal list.
 */
#include "browser/VLRowSpans.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace
{

using Spans = std::vector<std::pair<int, int>>;

Spans rowOf(const VLRowSpans& spans, int y)
{
    Spans result;
    for (const VLPixels::Run& run : spans.row(y))
        result.emplace_back(run.begin, run.end);
    return result;
}

} // namespace

TEST(VLRowSpans, SpansAddedToARowAreJoinedWhereTheyTouchAndKeptInOrder)
{
    // Ends are exclusive: {5, 5} covers nothing, while {0, 5} and {5, 8} leave no gap and become
    // {0, 8}.
    const struct {
        const char* what;
        Spans added;
        Spans row;
    } cases[] = {
        {"one", {{5, 9}}, {{5, 9}}},
        {"empty and backwards ones are nothing", {{5, 5}, {9, 4}}, {}},
        {"apart, left to right", {{0, 2}, {4, 6}}, {{0, 2}, {4, 6}}},
        {"apart, right to left", {{4, 6}, {0, 2}}, {{0, 2}, {4, 6}}},
        {"one between two", {{0, 2}, {8, 9}, {4, 6}}, {{0, 2}, {4, 6}, {8, 9}}},
        {"overlapping", {{0, 5}, {3, 8}}, {{0, 8}}},
        {"end to end", {{0, 5}, {5, 8}}, {{0, 8}}},
        {"inside another", {{0, 10}, {3, 4}}, {{0, 10}}},
        {"bridging three", {{0, 2}, {4, 6}, {8, 9}, {1, 8}}, {{0, 9}}},
        {"bridging two of three", {{0, 2}, {4, 6}, {8, 9}, {5, 8}}, {{0, 2}, {4, 9}}},
        {"a fifth apart is left out",
         {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}},
         {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
        {"a fifth that joins one is taken",
         {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {7, 20}},
         {{0, 1}, {2, 3}, {4, 5}, {6, 20}}},
    };
    for (const auto& c : cases) {
        // Rows 10 to 12; filling only the middle one shows a span that strays into a neighbour.
        VLRowSpans spans(10, 3);
        for (const auto& [begin, end] : c.added)
            spans.add(11, begin, end);
        EXPECT_EQ(rowOf(spans, 11), c.row) << c.what;
        EXPECT_TRUE(rowOf(spans, 10).empty()) << c.what;
        EXPECT_TRUE(rowOf(spans, 12).empty()) << c.what;
    }
}

TEST(VLRowSpans, RowsOutsideTheRangeHoldNothing)
{
    // Rows -2 and -1; the loop also adds one row past each end, at -3 and 0, which must be
    // dropped.
    VLRowSpans spans(-2, 2);
    for (const int y : {-3, -2, -1, 0})
        spans.add(y, 0, 4);
    EXPECT_TRUE(rowOf(spans, -3).empty());
    EXPECT_EQ(rowOf(spans, -2), (Spans{{0, 4}}));
    EXPECT_EQ(rowOf(spans, -1), (Spans{{0, 4}}));
    EXPECT_TRUE(rowOf(spans, 0).empty());
}
