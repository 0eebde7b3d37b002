/*
 * Turns a parser's stream of containers, keys and values into a track map, a list of playlists and
 * the music folder text. A stack of contexts tells where in the document the parser stands: a key
 * sets the pending field for the context on top, and the value that follows is stored by that
 * field. Tracks are filled in place inside shared blocks, while a playlist is gathered in a member
 * and appended when its dictionary ends. Keys of no use have their values skipped. The result is
 * taken once the events are over.
 */
#include "VLLibraryHandler.h"

namespace
{

using Key = VLTrackRecord::Key;

// These texts tend to repeat from track to track, so they are worth sharing through intern(); the
// others, such as names, are stored directly.
bool isPooled(Key key)
{
    switch (key) {
    case Key::Artist:
    case Key::AlbumArtist:
    case Key::Album:
    case Key::Genre:
    case Key::Composer:
    case Key::TrackType:
        return true;
    default:
        return false;
    }
}

// For these fields the value does not matter: a key that has any value, even false, sets the flag.
bool isPresenceFlag(Key key)
{
    return key == Key::Compilation || key == Key::Disabled || key == Key::HasVideo ||
           key == Key::Podcast;
}

QString fromUtf8(std::string_view text)
{
    // A present but empty text stays distinct from a missing one.
    if (text.empty())
        return QStringLiteral("");
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

VLLibraryHandler::VLLibraryHandler()
{
    // Made up front, so that a library without tracks still yields a map.
    mResult.tracks = std::make_shared<VLTrackMap>();
    mStack.reserve(16);
}

// Call it once, after the last event: the result is moved out, and later tracks would have no map
// to go into.
VLLibraryReader::Result VLLibraryHandler::takeResult()
{
    mPool.clear();
    return std::move(mResult);
}

VLSharedText VLLibraryHandler::intern(std::string_view text)
{
    const auto found = mPool.find(text);
    if (found != mPool.end())
        return found->second;
    VLSharedText value(fromUtf8(text));
    // The pool keeps its own copy of the key, because `text` is just a view of the caller's
    // characters. Twelve tracks by one artist then share a single text.
    mPool.emplace(std::string(text), value);
    return value;
}

// Returns true when the pending key was a presence flag and is now dealt with; string() and
// integer() rely on this to avoid storing the value as well.
bool VLLibraryHandler::markPresence()
{
    if (mStack.empty())
        return false;
    if (mStack.back() == Context::Track && mTrackField >= 0 && isPresenceFlag(Key(mTrackField))) {
        mTrack->setFlag(Key(mTrackField), true);
        return true;
    }
    if (mStack.back() == Context::Playlist) {
        switch (mPlaylistField) {
        case PlaylistKey::SmartInfo:
            mPlaylist.hasSmartInfo = true;
            return true;
        case PlaylistKey::Master:
            mPlaylist.master = true;
            return true;
        case PlaylistKey::Visible:
            // `hidden` is set by the key alone, since the value is not passed here.
            mPlaylist.hidden = true;
            return true;
        case PlaylistKey::Folder:
            mPlaylist.folder = true;
            return true;
        default:
            break;
        }
    }
    return false;
}

void VLLibraryHandler::beginContainer(bool isDict)
{
    if (!mStarted) {
        mStarted = true;
        mRootIsDict = isDict;
        // The outermost value must be a dictionary; for anything else parsing stops with nothing
        // collected.
        if (!isDict) {
            stop();
            return;
        }
        mStack.push_back(Context::Root);
        return;
    }
    const Context parent = mStack.back();
    // A container is skipped unless its parent, its pending key and its kind all fit, so "Tracks"
    // given as an array is passed over.
    Context next = Context::Skipped;
    if (parent == Context::Root && !isDict && mRootKey == "Playlists")
        next = Context::Playlists;
    else if (parent == Context::Root && isDict && mRootKey == "Tracks")
        next = Context::Tracks;
    else if (parent == Context::Tracks && isDict)
        next = Context::Track;
    else if (parent == Context::Playlists && isDict)
        next = Context::Playlist;
    else if (parent == Context::Playlist && !isDict && mPlaylistField == PlaylistKey::Items)
        next = Context::Items;
    else if (parent == Context::Items && isDict)
        next = Context::Item;

    switch (next) {
    case Context::Track:
        // A block is replaced once it holds BlockSize records and so does not grow past its
        // reserved space. Growing would move the records and leave mTrack and the references
        // already in the map dangling.
        if (!mBlock || mBlock->size() == BlockSize) {
            mBlock = std::make_shared<Block>();
            mBlock->reserve(BlockSize);
        }
        mTrack = &mBlock->emplace_back();
        mTrackField = -1;
        break;
    case Context::Playlist:
        mPlaylist = VLPlaylistRecord();
        mPlaylistField = PlaylistKey::None;
        break;
    case Context::Item:
        mItemTrackID.reset();
        mItemTrackIDKey = false;
        break;
    case Context::Skipped:
        // A container can itself be the value of a presence key such as "Smart Info", so the flag
        // is set before the contents are skipped.
        markPresence();
        skipValue();
        break;
    default:
        break;
    }
    // Skipped containers are pushed too, so that each end event pops the context its begin event
    // pushed.
    mStack.push_back(next);
}

void VLLibraryHandler::beginDict()
{
    beginContainer(true);
}

void VLLibraryHandler::beginArray()
{
    beginContainer(false);
}

void VLLibraryHandler::endDict()
{
    const Context ended = mStack.back();
    mStack.pop_back();
    switch (ended) {
    case Context::Track:
        // The reference points at one record but shares ownership of the whole block, so a single
        // surviving track keeps its block in memory. The map key is the text of the enclosing
        // dictionary's key, not the track's own ID field.
        mResult.tracks->insert(mTrackKey, VLTrackRef(mBlock, mTrack));
        mTrack = nullptr;
        break;
    case Context::Playlist:
        mResult.playlists.append(std::move(mPlaylist));
        mPlaylist = VLPlaylistRecord();
        break;
    case Context::Item:
        // An item without a "Track ID" integer adds nothing to the playlist.
        if (mItemTrackID)
            mPlaylist.trackIDs.append(*mItemTrackID);
        break;
    default:
        break;
    }
}

void VLLibraryHandler::endArray()
{
    mStack.pop_back();
}

void VLLibraryHandler::key(std::string_view key)
{
    switch (mStack.back()) {
    case Context::Root:
        mRootKey.assign(key);
        if (key != "Tracks" && key != "Playlists" && key != "Music Folder")
            skipValue();
        break;
    case Context::Tracks:
        mTrackKey.assign(key);
        break;
    case Context::Track: {
        const auto field = VLTrackRecord::keyNamed(key);
        // An unknown key clears the pending field, so that no later value can land in the field
        // before it.
        mTrackField = field ? int(*field) : -1;
        if (!field)
            skipValue();
        break;
    }
    case Context::Playlist: {
        static const std::pair<std::string_view, PlaylistKey> kKeys[] = {
            {"Name", PlaylistKey::Name},
            {"Playlist ID", PlaylistKey::PlaylistID},
            {"Distinguished Kind", PlaylistKey::DistinguishedKind},
            {"Smart Info", PlaylistKey::SmartInfo},
            {"Master", PlaylistKey::Master},
            {"Visible", PlaylistKey::Visible},
            {"Folder", PlaylistKey::Folder},
            {"Playlist Items", PlaylistKey::Items},
        };
        // Reset before the search for the same reason: an unknown key must not inherit the
        // previous field.
        mPlaylistField = PlaylistKey::None;
        for (const auto& [name, field] : kKeys) {
            if (key == name)
                mPlaylistField = field;
        }
        if (mPlaylistField == PlaylistKey::None)
            skipValue();
        break;
    }
    case Context::Item:
        mItemTrackIDKey = key == "Track ID";
        if (!mItemTrackIDKey)
            skipValue();
        break;
    default:
        skipValue();
        break;
    }
}

// Takes values that have no dictionary around them. As the very first event, such a value means
// the document is no library, and parsing stops.
void VLLibraryHandler::scalar()
{
    if (!mStarted) {
        mStarted = true;
        stop();
        return;
    }
    markPresence();
}

void VLLibraryHandler::string(std::string_view text)
{
    if (!mStarted || mStack.empty()) {
        scalar();
        return;
    }
    if (mStack.back() == Context::Track && mTrackField >= 0) {
        const Key field = Key(mTrackField);
        // Tested before storing, so that a text under a flag key sets the flag and is not kept as
        // text.
        if (markPresence())
            return;
        if (isPooled(field))
            mTrack->setText(field, intern(text));
        else
            mTrack->setText(field, text);
        return;
    }
    if (mStack.back() == Context::Root && mRootKey == "Music Folder") {
        mResult.musicFolder = fromUtf8(text);
        return;
    }
    if (mStack.back() == Context::Playlist && mPlaylistField == PlaylistKey::Name) {
        mPlaylist.name = fromUtf8(text);
        return;
    }
    markPresence();
}

void VLLibraryHandler::integer(int64_t value)
{
    if (!mStarted || mStack.empty()) {
        scalar();
        return;
    }
    switch (mStack.back()) {
    case Context::Track:
        if (mTrackField >= 0 && !markPresence()) {
            // Unplayed goes by its value, unlike the presence flags: 0 clears it and any other
            // number sets it.
            if (Key(mTrackField) == Key::Unplayed)
                mTrack->setFlag(Key::Unplayed, value != 0);
            else
                mTrack->setInteger(Key(mTrackField), value);
        }
        return;
    case Context::Playlist:
        if (mPlaylistField == PlaylistKey::PlaylistID) {
            mPlaylist.playlistID = value;
            mPlaylist.hasPlaylistID = true;
        } else if (mPlaylistField == PlaylistKey::DistinguishedKind) {
            mPlaylist.distinguishedKind = value;
            mPlaylist.hasDistinguishedKind = true;
        } else {
            markPresence();
        }
        return;
    case Context::Item:
        // Held until the item's dictionary ends, where endDict() appends it; a repeated key would
        // replace the earlier value.
        if (mItemTrackIDKey)
            mItemTrackID = value;
        return;
    default:
        return;
    }
}

void VLLibraryHandler::real(double value)
{
    if (!mStarted || mStack.empty()) {
        scalar();
        return;
    }
    // The bounds lie just inside the range of qint64 (about 9.22e18), which keeps the cast
    // defined; NaN fails both comparisons. The fraction is cut off, so 3.9 is stored as 3. A
    // number outside the bounds is dropped.
    if (mStack.back() == Context::Track && mTrackField >= 0 && Key(mTrackField) != Key::Unplayed &&
        !isPresenceFlag(Key(mTrackField)) && value > -9.2e18 && value < 9.2e18) {
        mTrack->setInteger(Key(mTrackField), qint64(value));
        return;
    }
    markPresence();
}

void VLLibraryHandler::boolean(bool value)
{
    if (!mStarted || mStack.empty()) {
        scalar();
        return;
    }
    // Unplayed is the one field that takes the boolean itself; for others, markPresence() looks at
    // the key alone.
    if (mStack.back() == Context::Track && mTrackField >= 0 && Key(mTrackField) == Key::Unplayed) {
        mTrack->setFlag(Key::Unplayed, value);
        return;
    }
    markPresence();
}
