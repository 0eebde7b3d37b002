#pragma once

#include "text/VLSharedText.h"
#include "text/VLTextBlock.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// One track of the library file, as a compact record keyed by the file's own keys. Only the keys
// the program reads are kept ("Track ID", "Persistent ID", "Name", "Artist", "Album Artist",
// "Album", "Genre", "Composer", "Location", "Total Time", "Disc Number", "Track Number",
// "Track Type", "Compilation", "Disabled", "Has Video", "Podcast", "Unplayed"); a missing key is
// normal and is told apart from an empty text.
//
// Records are built once (by the library reader, by the embedded player's records, or by tests)
// and then shared read-only through VLTrackRef between the library model, the browser and the
// player bridge; any thread may read a record that is no longer being built.
//
// A record holds no text of its own on the heap: the texts many tracks repeat are shared handles,
// the name and the location are UTF-8 in a block that may be the embedded player's own
// (setTexts), and the persistent id is a number, made into its text on demand.
class VLTrackRecord
{
public:
    enum class Key : uint8_t {
        TrackID,
        PersistentID,
        Name,
        Artist,
        AlbumArtist,
        Album,
        Genre,
        Composer,
        Location,
        TotalTime,
        DiscNumber,
        TrackNumber,
        TrackType,
        Compilation, // flag, set by presence whatever its value
        Disabled,    // flag, set by presence
        HasVideo,    // flag, set by presence
        Podcast,     // flag, set by presence
        Unplayed,    // boolean, read by value
    };
    static constexpr int KeyCount = int(Key::Unplayed) + 1;

    // The key the file uses for `key` ("Track ID", ...), and back; none for a key not kept.
    static QString fileKey(Key key);
    static std::optional<Key> keyNamed(std::string_view fileKey);
    static std::optional<Key> keyNamed(const QString& fileKey);

    // Whether the record has `key` at all.
    bool has(Key key) const noexcept { return (mPresent >> unsigned(key)) & 1u; }
    // The value under a file key as the file holds it (text, integer or boolean; flags read true);
    // invalid when the record lacks it or the key is not kept.
    QVariant value(const QString& fileKey) const;
    QVariant value(Key key) const;
    // Every key the record has, by its file key.
    QVariantMap toVariantMap() const;

    // Typed reads. Texts are null when missing; numbers are 0 when missing (ask has() to tell).
    qint64 trackID() const noexcept { return mTrackID; }
    QString persistentID() const;
    // Whether the record has this persistent id; compares without making the record's text.
    bool hasPersistentID(QStringView persistentID) const;
    QString name() const { return mTexts.text(NameText); }
    QString artist() const { return mArtist; }
    QString albumArtist() const { return mAlbumArtist; }
    QString album() const { return mAlbum; }
    QString genre() const { return mGenre; }
    QString composer() const { return mComposer; }
    QString location() const { return mTexts.text(LocationText); }
    QString trackType() const { return mTrackType; }
    qint64 totalTime() const noexcept { return mTotalTime; }
    qint64 discNumber() const noexcept { return mDiscNumber; }
    qint64 trackNumber() const noexcept { return mTrackNumber; }
    bool isCompilation() const noexcept { return has(Key::Compilation); }
    bool isDisabled() const noexcept { return has(Key::Disabled); }
    bool hasVideo() const noexcept { return has(Key::HasVideo); }
    bool isPodcast() const noexcept { return has(Key::Podcast); }
    bool isUnplayed() const noexcept { return has(Key::Unplayed) && mUnplayed; }
    // "Track Type" is "URL".
    bool isStream() const;

    // Building. Text keys take setText, number keys setInteger, the four flags and "Unplayed"
    // setFlag; a mismatched kind is ignored. A record is built on one thread before it is shared.
    void setText(Key key, const QString& text);
    // The same for a text many records repeat, sharing it (a text key other than the name, the
    // location and the persistent id).
    void setText(Key key, const VLSharedText& text);
    void setInteger(Key key, qint64 value);
    void setFlag(Key key, bool value);
    // The same for the name, the location and the persistent id, from their UTF-8 bytes.
    void setText(Key key, std::string_view utf8);
    // Takes the name (the text at slot 0 of `texts`) and the location (slot 1), sharing the
    // block; a text missing there is missing from the record.
    void setTexts(const VLTextBlock& texts);
    // The persistent id as a number, written as sixteen upper-case hexadecimal digits.
    void setPersistentID(uint64_t persistentID);
    void remove(Key key) noexcept { mPresent &= ~(1u << unsigned(key)); }
    // Sets a value by file key from a variant (text, number or boolean); false for a key not kept.
    bool setValue(const QString& fileKey, const QVariant& value);

    // A record made from a map of file keys to values (tests, the player bridge).
    static std::shared_ptr<const VLTrackRecord> fromVariantMap(const QVariantMap& map);

private:
    enum Text { NameText, LocationText };

    VLSharedText* textField(Key key) noexcept;
    const VLSharedText* textField(Key key) const noexcept;
    qint64* numberField(Key key) noexcept;
    const qint64* numberField(Key key) const noexcept;
    void setOwnText(Key key, VLTextBlock::Text utf8);

    VLTextBlock mTexts; // the name and the location
    // The persistent id as the file wrote it when that is not sixteen upper-case hexadecimal
    // digits (which mPersistentID holds); missing otherwise.
    VLTextBlock mPersistentIDText;
    uint64_t mPersistentID = 0;
    VLSharedText mArtist;
    VLSharedText mAlbumArtist;
    VLSharedText mAlbum;
    VLSharedText mGenre;
    VLSharedText mComposer;
    VLSharedText mTrackType;
    qint64 mTrackID = 0;
    qint64 mTotalTime = 0;
    qint64 mDiscNumber = 0;
    qint64 mTrackNumber = 0;
    uint32_t mPresent = 0;
    bool mUnplayed = false;
};

// A shared, read-only track record. Lists of them pass between the subsystems.
using VLTrackRef = std::shared_ptr<const VLTrackRecord>;
using VLTrackList = QList<VLTrackRef>;
