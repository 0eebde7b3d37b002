#pragma once

class VLAlerts;
class VLClock;
class VLMainThread;
class VLNotificationCenter;
class VLUserDefaults;
class VLWorkspace;

// The platform services a controller works with, handed to it when it is made. The program
// fills it with the Qt/Linux services; tests with the manual clock, a manual main thread,
// scripted alerts and settings in a temporary home. The services outlive every user.
struct VLPlatform {
    VLClock& clock;
    VLMainThread& mainThread;
    VLNotificationCenter& center;            // the program's own notifications
    VLNotificationCenter& distributedCenter; // the media player's notifications
    VLUserDefaults& defaults;
    VLWorkspace& workspace;
    VLAlerts& alerts;
};
