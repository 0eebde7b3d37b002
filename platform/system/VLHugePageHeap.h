#pragma once

#include <optional>
#include <string>
#include <string_view>

// The C library's allocator maps the heap in 4 KiB pages, each on its first touch. Reading a large
// library touches a few hundred thousand of them, and on a virtual machine every such page fault
// costs microseconds: on the machines we measure, most of the start. Given transparent huge pages
// (glibc's tunable "glibc.malloc.hugetlb=1", which the C library reads only when a process
// starts), the heap is mapped 2 MiB at a time.

// Runs the program again (the same executable, arguments and environment) with that tunable added
// to GLIBC_TUNABLES, when VLHugePageTunables asks for it and the program does not run under
// valgrind. Returns, changing nothing, when it does not run the program again or the exec fails.
// Call first in main, before any thread is started.
void VLRestartWithHugePageHeap(char** argv);

// The value GLIBC_TUNABLES takes for a heap of huge pages, given its value now (none: unset) and
// the system's choice of transparent huge pages (the text of
// /sys/kernel/mm/transparent_hugepage/enabled, "always [madvise] never"). None when there is
// nothing to change: the system grants huge pages always or never rather than on request, or the
// tunable is named already (by an earlier run, or by the user, whose choice is kept).
std::optional<std::string> VLHugePageTunables(std::optional<std::string_view> current,
                                              std::string_view systemModes);
