/*
 * Carries volume, mute, shuffle, repeat, rating and queue commands from the controls and menus to
 * mPlayer, then brings the controls that show the same state into line. After a mute, shuffle or
 * repeat command the state is read back from the player, so the controls show what it really took
 * on. Ratings run on two scales: the player counts 20 for a star, while the indicators count whole
 * stars. Without a player the commands change nothing, and a control that does not exist is passed
 * over.
 */
#include "VLMainController.h"
#include "controls/VLDeskSlider.h"
#include "controls/VLLevelIndicatorGray.h"
#include "controls/VLMenuItems.h"
#include "controls/VLMenuLevelIndicator.h"
#include "controls/VLMuteButton.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLSlider.h"
#include "images/VLImages.h"
#include "library/VLDataManager.h"
#include "player/VLPlayer.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace
{

// Images per repeat mode: 0 off, 1 all, 2 (and any other value) one.
int repeatImageIndex(int mode)
{
    // Folding stray values into 2 keeps the reads of the three-entry arrays below in bounds: 3 or
    // -1 picks the last image.
    return mode == 0 || mode == 1 ? mode : 2;
}

QString segmentRepeatImage(int mode)
{
    static const char* const images[] = {"buttonRepeatOff.png", "buttonRepeatAll.png",
                                         "buttonRepeatOne.png"};
    return QString::fromLatin1(images[repeatImageIndex(mode)]);
}

QString deskRepeatImage(int mode)
{
    static const char* const images[] = {
        "deskControllerRepeatNo.png", "deskControllerRepeatAll.png", "deskControllerRepeatOne.png"};
    return QString::fromLatin1(images[repeatImageIndex(mode)]);
}

} // namespace

void VLMainController::sliderChanged(double value)
{
    if (!mPlayer)
        return;
    mPlayer->setVolume(float(value));
    updateSlider(int(value));
    updateMuteStatus();
}

void VLMainController::updateSlider(int volume)
{
    // The list needs one element type, so deskSlider is cast to the base class; a null pointer
    // stays null through the cast and is caught by the test.
    for (VLSlider* s : {slider, static_cast<VLSlider*>(deskSlider), mouseOverSlider})
        if (s)
            s->setValue(volume);
}

void VLMainController::volumeUp()
{
    if (!mPlayer)
        return;
    // The player decides the size of the step, and the sliders take the volume it reports back.
    const int volume = int(mPlayer->increaseVolume());
    for (VLSlider* s : {slider, static_cast<VLSlider*>(deskSlider)})
        if (s)
            s->setValue(volume);
}

void VLMainController::volumeDown()
{
    if (!mPlayer)
        return;
    const int volume = int(mPlayer->decreaseVolume());
    for (VLSlider* s : {slider, static_cast<VLSlider*>(deskSlider)})
        if (s)
            s->setValue(volume);
}

void VLMainController::mute()
{
    if (!mPlayer)
        return;
    mPlayer->toggleMute();
    updateMuteStatus();
}

// Reads the mute state from the player instead of taking it as an argument, so it can be called
// after any change that may have touched it.
void VLMainController::updateMuteStatus()
{
    if (!mPlayer)
        return;
    const bool muted = mPlayer->muted();
    for (VLMuteButton* button : {bMute, mouseOverMuteButton})
        if (button)
            button->setChecked(muted);
    if (QAction* item = dockMenu ? VLItemWithTag(dockMenu, 15) : nullptr)
        item->setChecked(muted);
    // The controls menu is found by position, the fourth entry of the menu bar, and the mute item
    // in it by tag 10. Moving that menu or changing the tag leaves the mark unset without an
    // error.
    if (mainMenu && mainMenu->actions().size() > 3)
        if (QMenu* controls = mainMenu->actions().at(3)->menu())
            if (QAction* item = VLItemWithTag(controls, 10))
                item->setChecked(muted);
}

// The volume may have changed in the player itself, so the sliders are refreshed when the desk
// controller is about to show.
void VLMainController::deskControllerWillExpose(const VLNotification&)
{
    if (mPlayer)
        updateSlider(mPlayer->volume());
}

void VLMainController::toggleShuffle()
{
    if (!mPlayer)
        return;
    mPlayer->toggleShuffle();
    const bool on = mPlayer->shuffle();
    for (VLSegmentedControl* control : {modeControl, mouseOverModeControl})
        if (control)
            control->setImage(0, on ? QStringLiteral("buttonShuffleOn.png")
                                    : QStringLiteral("buttonShuffleOff.png"));
    if (deskControllerShuffleButton)
        deskControllerShuffleButton->setChecked(on);
}

void VLMainController::cykleRepeatMode()
{
    if (!mPlayer)
        return;
    // Steps through 0, 1, 2 and back to 0: from mode 2 the sum is 3, which wraps to off.
    int mode = mPlayer->repeatMode() + 1;
    if (mode == 3)
        mode = 0;
    mPlayer->setRepeatMode(mode);
    updateRepeatStatus();
}

void VLMainController::setRepeatMode(const QAction* item)
{
    if (!mPlayer || !item)
        return;
    // Choosing the item that carries the mark turns repeat off. Otherwise the tag gives the mode:
    // tag 7 becomes 1 (all) and tag 8 becomes 2 (one).
    mPlayer->setRepeatMode(item->isChecked() ? 0 : VLTag(item) - 6);
    updateRepeatStatus();
}

void VLMainController::updateRepeatStatus()
{
    if (!mPlayer)
        return;
    const int mode = mPlayer->repeatMode();
    for (VLSegmentedControl* control : {modeControl, mouseOverModeControl})
        if (control)
            control->setImage(1, segmentRepeatImage(mode));
    if (deskControllerRepeatButton) {
        // Normal: the mode's image; pressed: the next mode's.
        QIcon icon;
        icon.addPixmap(VLImages::pixmapNamed(deskRepeatImage(mode)), QIcon::Normal, QIcon::Off);
        // The preview wraps as cykleRepeatMode does: mode 0 previews the "all" image, mode 2 the
        // "off" image.
        icon.addPixmap(VLImages::pixmapNamed(deskRepeatImage(mode >= 2 ? 0 : mode + 1)),
                       QIcon::Active, QIcon::On);
        deskControllerRepeatButton->setIcon(icon);
        deskControllerRepeatButton->setProperty("imageName", deskRepeatImage(mode));
        deskControllerRepeatButton->setProperty("alternateImageName",
                                                deskRepeatImage(mode >= 2 ? 0 : mode + 1));
    }
}

// Returns the rating on the player's scale, not in stars. If the player takes no ratings, the
// present one is returned and nothing is changed.
int VLMainController::increaseRating()
{
    if (!mPlayer)
        return 0;
    if (!playerOffersRatings)
        return currentRating();
    const int rating = mPlayer->increaseRating();
    // Integer division drops a part of a star: 60 shows 3 stars, and 50 shows 2.
    updateRatingIndicators(rating / 20);
    return rating;
}

int VLMainController::decreaseRating()
{
    if (!mPlayer)
        return 0;
    if (!playerOffersRatings)
        return currentRating();
    const int rating = mPlayer->decreaseRating();
    updateRatingIndicators(rating / 20);
    return rating;
}

// Needs mPlayer to be set; increaseRating and decreaseRating test it before they call. Missing
// track info or a missing "Rating" entry counts as 0.
int VLMainController::currentRating()
{
    const std::optional<QVariantMap> info = mPlayer->trackInfo();
    return info ? info->value(QStringLiteral("Rating")).toInt() : 0;
}

void VLMainController::setTrackRating(const QAction* item)
{
    if (!mPlayer || !item || !playerOffersRatings)
        return;
    // The item's tag is the rating on the player's scale, so tag 80 shows as 4 stars.
    mPlayer->setRating(VLTag(item));
    updateRatingIndicators(VLTag(item) / 20);
}

void VLMainController::setTrackRating(VLLevelIndicator* indicator)
{
    if (!mPlayer || !indicator || !playerOffersRatings)
        return;
    // A click between two stars is cut down to whole stars and written back to the indicator: 3.7
    // becomes 3, and the player gets 60.
    const int stars = int(indicator->value());
    indicator->setValue(double(stars));
    mPlayer->setRating(stars * 20);
    updateRatingIndicators(stars);
}

void VLMainController::updateRatingIndicators(int stars)
{
    for (VLLevelIndicator* indicator : {static_cast<VLLevelIndicator*>(deskRatingLevelIndicator),
                                        static_cast<VLLevelIndicator*>(floaterRating),
                                        static_cast<VLLevelIndicator*>(mouseOverLevelIndicator),
                                        static_cast<VLLevelIndicator*>(menuLevelIndicator)})
        if (indicator)
            indicator->setValue(double(stars));
}

void VLMainController::shuffleLibrary()
{
    if (mPlayer)
        mPlayer->shuffleLibrary();
}

// Builds one inner list per album, so the player still sees where each album begins and ends. Null
// tracks are left out, which can leave an album's list empty. If the data manager has no answer,
// the player gets no albums at all.
void VLMainController::shuffleSelection()
{
    if (!mPlayer || !mDataManager)
        return;
    std::vector<std::vector<VLPlayerTrackRecord>> lists;
    if (const std::optional<QList<VLTrackList>> albums = mDataManager->tracksOfFilteredItems())
        for (const VLTrackList& album : *albums) {
            std::vector<VLPlayerTrackRecord>& records = lists.emplace_back();
            for (const VLTrackRef& track : album)
                if (track)
                    records.push_back({track->persistentID(), track->location()});
        }
    mPlayer->shuffleSelection(lists);
}

void VLMainController::playUpcoming(const QAction* item)
{
    // Tags start at 2 for the first upcoming track, so tag 2 passes 0 and tag 5 passes 3.
    if (mPlayer && item)
        mPlayer->playUpcoming(VLTag(item) - 2);
}

void VLMainController::clearQueue()
{
    if (mPlayer)
        mPlayer->clearQueue();
}
