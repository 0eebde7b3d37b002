#pragma once

#include "VLMainThread.h"

// Runs tasks on the Qt main event loop.
class VLQtMainThread : public VLMainThread
{
public:
    void perform(std::function<void()> task, bool waitUntilDone) override;
};
