#pragma once

// Thread nice values on Linux, for work that must yield the processor to the main thread.
namespace VLThreadPriority
{

// Gives the calling thread the nice value `nice` (higher: lower priority). Any thread.
void setCurrentNice(int nice);

// Gives the nice value `nice` to each thread of Qt's thread pools ("Thread (pooled)") that runs
// at a lower one. Qt's image code (smooth scaling, conversions, large fills) splits its work over
// those threads; called from a thread at `nice` after such work, the pool's threads no longer
// take the processor from the main thread for it. Any thread.
void lowerPooledThreads(int nice);

} // namespace VLThreadPriority
