#include "VLHugePageHeap.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace
{

constexpr std::string_view kTunable = "glibc.malloc.hugetlb";

} // namespace

std::optional<std::string> VLHugePageTunables(std::optional<std::string_view> current,
                                              std::string_view systemModes)
{
    if (systemModes.find("[madvise]") == std::string_view::npos)
        return std::nullopt;
    if (current && current->find(kTunable) != std::string_view::npos)
        return std::nullopt;
    std::string value = current && !current->empty() ? std::string(*current) + ':' : std::string();
    return value + std::string(kTunable) + "=1";
}

void VLRestartWithHugePageHeap(char** argv)
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Under valgrind the program started again would run outside it (unless it follows
    // children), and valgrind's allocator takes no tunables.
    if (const char* preload = std::getenv("LD_PRELOAD");
        preload && std::strstr(preload, "vgpreload"))
        return;
    const char* current = std::getenv("GLIBC_TUNABLES");
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(file, modes);
    const std::optional<std::string> value = VLHugePageTunables(
        current ? std::optional<std::string_view>(current) : std::nullopt, modes);
    if (!value)
        return;
    const std::string before = current ? current : "";
    if (::setenv("GLIBC_TUNABLES", value->c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Not run again: this run goes on as it was.
    if (current)
        ::setenv("GLIBC_TUNABLES", before.c_str(), 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
#else
    (void)argv; // the sanitizers bring their own allocator
#endif
}
