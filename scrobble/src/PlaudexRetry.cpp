// The session's handshake retries: after a failed or unreachable handshake (or a submission that
// found no service), wait 1 minute, then 2, 4 ... up to 120, and log in again with the stored
// credentials.

#include <algorithm>
#include <plaudex/Plaudex.h>

void Plaudex::retryLater()
{
    if (retryPending || !credentialsGiven)
        return;
    retryPending = true;
    const std::uint64_t generation = ++retryGeneration;
    const auto when = clock->now() + retryDelay;
    retryDelay = std::min(retryDelay * 2, std::chrono::minutes(120));
    std::weak_ptr<Plaudex*> self = alive;
    std::weak_ptr<PlaudexExecutor> owner = executor;
    clock->wakeAt(when, [self, owner, generation] {
        if (auto ownerExecutor = owner.lock())
            ownerExecutor->post([self, generation] {
                if (auto session = self.lock())
                    (*session)->retryDue(generation);
            });
    });
}

void Plaudex::cancelRetry()
{
    retryPending = false;
    ++retryGeneration;
}

void Plaudex::retryDue(std::uint64_t generation)
{
    if (!retryPending || generation != retryGeneration)
        return;
    retryPending = false;
    loginWithUsername(std::nullopt, std::nullopt);
}
