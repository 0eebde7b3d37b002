#include "VLMainController.h"
#include "controls/VLDeskSlider.h"
#include "controls/VLMuteButton.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLTextHelpers.h"
#include "images/VLImages.h"
#include "player/VLPlayer.h"
#include "time/VLTimer.h"

#include <QAbstractButton>
#include <QLabel>

void VLMainController::updatePlayerPosition()
{
    if (!mPlayer || iTunesDialogDisplayed)
        return;
    const int current = mPlayer->currentTime();
    const int duration = mPlayer->duration();
    if (nowPlayingSlider) {
        nowPlayingSlider->setMaximum(qMax(0, duration));
        nowPlayingSlider->setValue(current);
    }
    if (nowPlayingRemaining)
        nowPlayingRemaining->setText(duration - current >= 1
                                         ? QStringLiteral("-") + VLTimeString(duration - current)
                                         : QStringLiteral("--:--"));
}

void VLMainController::invalidateNowPlayingTimer()
{
    if (mNowPlayingTimer)
        mNowPlayingTimer->invalidate();
    mNowPlayingTimer.reset();
}

void VLMainController::updateRepeatStatus()
{
    if (!mPlayer)
        return;
    static const char* const images[] = {"buttonRepeatOff.png", "buttonRepeatAll.png",
                                         "buttonRepeatOne.png"};
    static const char* const deskImages[] = {
        "deskControllerRepeatNo.png", "deskControllerRepeatAll.png", "deskControllerRepeatOne.png"};
    const int mode = qBound(0, mPlayer->repeatMode(), 2);
    for (VLSegmentedControl* control : {modeControl, mouseOverModeControl})
        if (control)
            control->setImage(1, QString::fromLatin1(images[mode]));
    if (deskControllerRepeatButton)
        deskControllerRepeatButton->setIcon(
            VLImages::iconNamed(QString::fromLatin1(deskImages[mode])));
}

void VLMainController::updateMuteStatus()
{
    if (!mPlayer)
        return;
    const bool muted = mPlayer->muted();
    for (VLMuteButton* button : {bMute, mouseOverMuteButton})
        if (button)
            button->setChecked(muted);
}

void VLMainController::startScanTimer(const VLNotification&) {}

void VLMainController::stopScanTimer(const VLNotification&) {}

void VLMainController::deskControllerWillExpose(const VLNotification&)
{
    if (deskSlider && mPlayer)
        deskSlider->setValue(mPlayer->volume());
}

void VLMainController::playerControlClicked(int) {}

void VLMainController::modeControlClicked(int) {}

void VLMainController::volumeSliderMoved(int) {}

void VLMainController::mute() {}
