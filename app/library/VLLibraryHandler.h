#pragma once

#include "VLLibraryReader.h"
#include "plist/VLPlistHandler.h"

#include <string>
#include <unordered_map>
#include <vector>

// The streaming handler behind VLLibraryReader: keeps the keys the program reads of "Tracks" and
// "Playlists" and skips everything else.
class VLLibraryHandler : public VLPlistHandler
{
public:
    VLLibraryHandler();

    void beginDict() override;
    void key(std::string_view key) override;
    void endDict() override;
    void beginArray() override;
    void endArray() override;
    void string(std::string_view text) override;
    void integer(int64_t value) override;
    void real(double value) override;
    void boolean(bool value) override;
    void date(int64_t) override { scalar(); }
    void data(std::span<const uint8_t>) override { scalar(); }

    bool rootIsDictionary() const noexcept { return mRootIsDict; }
    VLLibraryReader::Result takeResult();

private:
    enum class Context { Root, Tracks, Track, Playlists, Playlist, Items, Item, Skipped };
    enum class PlaylistKey {
        None,
        Name,
        PlaylistID,
        DistinguishedKind,
        SmartInfo,
        Master,
        Visible,
        Folder,
        Items
    };

    struct TransparentHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept
        {
            return std::hash<std::string_view>()(s);
        }
    };

    // Marks a flag of the current record that is tested by presence; true when the pending key
    // was one (its value, of whatever type, then counts as read).
    bool markPresence();
    void scalar();
    void beginContainer(bool isDict);
    VLSharedText intern(std::string_view text);

    std::vector<Context> mStack;
    bool mRootIsDict = false;
    bool mStarted = false;
    // The pending key of the innermost dictionary.
    std::string mRootKey;
    std::string mTrackKey;
    int mTrackField = -1; // a VLTrackRecord::Key, or -1
    PlaylistKey mPlaylistField = PlaylistKey::None;
    bool mItemTrackIDKey = false;

    // Records are made in blocks, one allocation for many; each VLTrackRef shares its block.
    using Block = std::vector<VLTrackRecord>;
    static constexpr size_t BlockSize = 2048;
    std::shared_ptr<Block> mBlock;
    VLTrackRecord* mTrack = nullptr;
    VLPlaylistRecord mPlaylist;
    std::optional<qint64> mItemTrackID;

    VLLibraryReader::Result mResult;
    std::unordered_map<std::string, VLSharedText, TransparentHash, std::equal_to<>> mPool;
};
