#pragma once

// What the floater asks of the main controller: after the user locks the floater in its new
// place, the controller refills it for the playing track. Main thread only.
class VLFloaterDelegate
{
public:
    virtual ~VLFloaterDelegate() = default;
    virtual void updateTrackInfo() = 0;
};
