#pragma once

#include "VLPlatform.h"
#include "VLTestHome.h"
#include "alerts/VLScriptedAlerts.h"
#include "defaults/VLUserDefaults.h"
#include "notifications/VLNotificationCenter.h"
#include "thread/VLManualMainThread.h"
#include "time/VLManualClock.h"
#include "workspace/VLRecordingWorkspace.h"

// Every platform service in its test form, over a fresh temporary home: the manual clock, a main
// thread the test drains, scripted alerts, a recording workspace and settings on a real file.
struct VLTestPlatform {
    VLTestHome home;
    VLManualClock clock;
    VLManualMainThread mainThread;
    VLNotificationCenter center;
    VLNotificationCenter distributedCenter;
    VLUserDefaults defaults{VLUserDefaults::standardPath()};
    VLRecordingWorkspace workspace;
    VLScriptedAlerts alerts;

    VLPlatform platform()
    {
        return {clock, mainThread, center, distributedCenter, defaults, workspace, alerts};
    }
};
