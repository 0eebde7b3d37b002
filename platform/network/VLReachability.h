#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// What a report says about the way to the internet. Only the two "required" flags matter to the
// program: with neither, the internet is reachable.
enum VLReachabilityFlag : std::uint32_t {
    VLReachabilityReachable = 2,
    VLReachabilityConnectionRequired = 4,
    VLReachabilityInterventionRequired = 16,
};

struct VLReachabilityReport {
    std::uint32_t flags = VLReachabilityReachable;
    // Set when the desktop cannot say (no network service): the report then assumes the
    // network is up, and this explains why, once.
    QString note;
};

// A source of reachability reports: one soon after `schedule`, then one after every change, on
// the main loop. Main thread only.
class VLReachability
{
public:
    using Callback = std::function<void(const VLReachabilityReport& report)>;

    virtual ~VLReachability() = default;
    virtual void schedule(Callback callback) = 0;
};
