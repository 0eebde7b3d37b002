#include "VLScrobbleController.h"

VLScrobbleController::VLScrobbleController(const VLPlatform& platform) : mPlatform(platform) {}

void VLScrobbleController::awakeFromNib() {}

void VLScrobbleController::playTrack(const QVariantMap&) {}

void VLScrobbleController::pause() {}

void VLScrobbleController::resume() {}

void VLScrobbleController::stop() {}

void VLScrobbleController::endSession()
{
    ++mEndSessions;
}
