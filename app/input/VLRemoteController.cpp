#include "VLRemoteController.h"

#include "VLRemoteControllerDelegate.h"
#include "defaults/VLUserDefaults.h"
#include "notifications/VLNotificationCenter.h"

VLRemoteController::VLRemoteController(VLRemoteControllerDelegate& delegate,
                                       VLNotificationCenter& center, const VLUserDefaults& defaults)
    : mDelegate(delegate), mCenter(center),
      mListening(!defaults.boolForKey(QStringLiteral("ListenToRemoteInFullscreenOnly")))
{
    mCenter.addObserver(this, QStringLiteral("startListening"),
                        [this](const VLNotification&) { mListening = true; });
    mCenter.addObserver(this, QStringLiteral("stopListening"),
                        [this](const VLNotification&) { mListening = false; });
}

VLRemoteController::~VLRemoteController()
{
    mCenter.removeObserver(this);
}
