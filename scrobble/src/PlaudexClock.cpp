#include <plaudex/PlaudexClock.h>

namespace
{

class SystemClock final : public PlaudexClock
{
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

} // namespace

std::shared_ptr<PlaudexClock> PlaudexClock::system()
{
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}
