#include "system/VLHugePageHeap.h"

#include <gtest/gtest.h>

namespace
{

struct Case {
    const char* name;
    std::optional<std::string_view> current;
    std::string_view modes;
    std::optional<std::string> expected;
};

TEST(VLHugePageHeap, TunablesAskForHugePagesOnlyWhenTheyAreGrantedOnRequest)
{
    const Case cases[] = {
        {"unset", std::nullopt, "always [madvise] never", "glibc.malloc.hugetlb=1"},
        {"empty", "", "always [madvise] never\n", "glibc.malloc.hugetlb=1"},
        {"others kept", "glibc.malloc.arena_max=2", "always [madvise] never",
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // Named already: by the run that restarted, or by the user (who may have said 0).
        {"set by the restart", "glibc.malloc.hugetlb=1", "always [madvise] never", std::nullopt},
        {"the user's choice", "glibc.malloc.hugetlb=0:glibc.malloc.arena_max=2",
         "always [madvise] never", std::nullopt},
        // Always: every heap has them already; never: asking changes nothing.
        {"always", std::nullopt, "[always] madvise never", std::nullopt},
        {"never", std::nullopt, "always madvise [never]", std::nullopt},
        {"no such file", std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VLHugePageTunables(c.current, c.modes), c.expected) << c.name;
}

} // namespace
