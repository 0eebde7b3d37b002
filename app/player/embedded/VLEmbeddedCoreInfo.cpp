// The player's distributed notifications.
#include "VLEmbeddedCore.h"
#include "notifications/VLNotificationCenter.h"

namespace
{

const QString kPlayerInfo = QStringLiteral("com.apple.iTunes.playerInfo");
const QString kDialogInfo = QStringLiteral("com.apple.iTunes.dialogInfo");
const QString kPlayerObject = QStringLiteral("com.apple.iTunes.player");

// Empty texts are left out, so an observer finds the key missing rather than an empty value.
void putText(QVariantMap& info, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        info.insert(key, value);
}

QString stateName(VLPlayerState state)
{
    switch (state) {
    case VLPlayerState::Stopped:
        return QStringLiteral("Stopped");
    case VLPlayerState::Paused:
        return QStringLiteral("Paused");
    // Fast forwarding and rewinding are reported as playing.
    default:
        return QStringLiteral("Playing");
    }
}

} // namespace

QVariantMap VLEmbeddedCore::playerInfo()
{
    QVariantMap info;
    info.insert(QStringLiteral("Player State"), stateName(state));
    // A stopped player reports its state alone, and so does one whose current track is no longer
    // in the library.
    const VLEmbeddedTrackData* track =
        state == VLPlayerState::Stopped ? nullptr : library.trackWithID(currentTrackID);
    if (!track)
        return info;
    putText(info, QStringLiteral("Name"), track->name());
    putText(info, QStringLiteral("Artist"), track->artist);
    putText(info, QStringLiteral("Album Artist"), track->albumArtist);
    putText(info, QStringLiteral("Album"), track->album);
    putText(info, QStringLiteral("Genre"), track->genre);
    putText(info, QStringLiteral("Location"), track->location());
    info.insert(QStringLiteral("Rating"), track->rating);
    // The player's own notification carries the identifier as a (signed) number.
    info.insert(QStringLiteral("PersistentID"), qint64(track->persistentID));
    // A stream has no total time or track number to report; it carries its address and title
    // instead, and its genre a second time as the category.
    if (track->stream) {
        putText(info, QStringLiteral("Category"), track->genre);
        putText(info, QStringLiteral("Stream URL"), track->location());
        info.insert(QStringLiteral("Stream Title"),
                    streamTitle.isEmpty() ? track->name() : streamTitle);
    } else {
        info.insert(QStringLiteral("Total Time"), qint64(track->totalTime));
        // A track number of 0 means that none is known.
        if (track->trackNumber > 0)
            info.insert(QStringLiteral("Track Number"), track->trackNumber);
    }
    if (track->podcast)
        info.insert(QStringLiteral("Podcast"), true);
    return info;
}

void VLEmbeddedCore::postPlayerInfo()
{
    // The information is gathered now, under the lock, and posted later. Observers get the state
    // as it was at this call, even if more changes follow before the lock is released, and two
    // calls under one lock give two notifications in order.
    QVariantMap info = playerInfo();
    VLNotificationCenter& center = platform.distributedCenter;
    afterUnlock([&center, info] { center.post(kPlayerInfo, kPlayerObject, info); });
}

// Only announces the dialog; the showingDialog flag is the caller's to set.
void VLEmbeddedCore::postDialogInfo(bool showing)
{
    VLNotificationCenter& center = platform.distributedCenter;
    QVariantMap info{{QStringLiteral("Showing Dialog"), showing}};
    afterUnlock([&center, info] { center.post(kDialogInfo, kPlayerObject, info); });
}
