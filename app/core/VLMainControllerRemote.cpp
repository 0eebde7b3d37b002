// The main controller's side of the remote control: the cover-flow view's full screen and its
// overlay menu.
#include "VLMainController.h"
#include "browser/VLImageFlowView.h"
#include "keys/VLKeyCodes.h"

bool VLMainController::imageFlowMenuIsVisible()
{
    return imageFlowView && imageFlowView->menuIsVisible();
}

void VLMainController::imageFlowToggleMenu()
{
    if (imageFlowView)
        imageFlowView->toggleMenu();
}

void VLMainController::imageFlowToggleFullScreen()
{
    if (imageFlowView)
        imageFlowView->toggleFullScreen();
}

void VLMainController::imageFlowKeyDown(int keyCode)
{
    if (!imageFlowView)
        return;
    // As the remote's key: no modifier key held (the device-dependent bit 0x400 only), no text.
    VLKeyEvent key;
    key.keyCode = keyCode;
    key.modifierFlags = 0x400;
    imageFlowView->keyDown(key, false);
}
