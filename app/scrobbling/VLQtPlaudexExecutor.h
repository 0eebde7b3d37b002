#pragma once

#include <plaudex/PlaudexExecutor.h>

// Runs a Plaudex session's work on the Qt main loop: each task is queued to the application
// object and runs there in the order posted. post() may be called from any thread; tasks posted
// when there is no application object are dropped.
class VLQtPlaudexExecutor : public PlaudexExecutor
{
public:
    void post(std::function<void()> task) override;
};
