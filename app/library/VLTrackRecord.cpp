#include "VLTrackRecord.h"

#include <array>

namespace
{

struct KeyInfo {
    std::string_view fileKey;
    enum Kind { Text, Number, Flag } kind;
};

constexpr std::array<KeyInfo, VLTrackRecord::KeyCount> kKeys{{
    {"Track ID", KeyInfo::Number},
    {"Persistent ID", KeyInfo::Text},
    {"Name", KeyInfo::Text},
    {"Artist", KeyInfo::Text},
    {"Album Artist", KeyInfo::Text},
    {"Album", KeyInfo::Text},
    {"Genre", KeyInfo::Text},
    {"Composer", KeyInfo::Text},
    {"Location", KeyInfo::Text},
    {"Total Time", KeyInfo::Number},
    {"Disc Number", KeyInfo::Number},
    {"Track Number", KeyInfo::Number},
    {"Track Type", KeyInfo::Text},
    {"Compilation", KeyInfo::Flag},
    {"Disabled", KeyInfo::Flag},
    {"Has Video", KeyInfo::Flag},
    {"Podcast", KeyInfo::Flag},
    {"Unplayed", KeyInfo::Flag},
}};

KeyInfo::Kind kindOf(VLTrackRecord::Key key)
{
    return kKeys[size_t(key)].kind;
}

} // namespace

QString VLTrackRecord::fileKey(Key key)
{
    const std::string_view name = kKeys[size_t(key)].fileKey;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

std::optional<VLTrackRecord::Key> VLTrackRecord::keyNamed(std::string_view fileKey)
{
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (fileKey == kKeys[i].fileKey)
            return Key(i);
    }
    return std::nullopt;
}

std::optional<VLTrackRecord::Key> VLTrackRecord::keyNamed(const QString& fileKey)
{
    return keyNamed(std::string_view(fileKey.toUtf8().toStdString()));
}

QString* VLTrackRecord::textField(Key key) noexcept
{
    return const_cast<QString*>(std::as_const(*this).textField(key));
}

const QString* VLTrackRecord::textField(Key key) const noexcept
{
    switch (key) {
    case Key::PersistentID:
        return &mPersistentID;
    case Key::Name:
        return &mName;
    case Key::Artist:
        return &mArtist;
    case Key::AlbumArtist:
        return &mAlbumArtist;
    case Key::Album:
        return &mAlbum;
    case Key::Genre:
        return &mGenre;
    case Key::Composer:
        return &mComposer;
    case Key::Location:
        return &mLocation;
    case Key::TrackType:
        return &mTrackType;
    default:
        return nullptr;
    }
}

qint64* VLTrackRecord::numberField(Key key) noexcept
{
    return const_cast<qint64*>(std::as_const(*this).numberField(key));
}

const qint64* VLTrackRecord::numberField(Key key) const noexcept
{
    switch (key) {
    case Key::TrackID:
        return &mTrackID;
    case Key::TotalTime:
        return &mTotalTime;
    case Key::DiscNumber:
        return &mDiscNumber;
    case Key::TrackNumber:
        return &mTrackNumber;
    default:
        return nullptr;
    }
}

bool VLTrackRecord::isStream() const
{
    return has(Key::TrackType) && mTrackType == QLatin1String("URL");
}

void VLTrackRecord::setText(Key key, const QString& text)
{
    if (QString* field = textField(key)) {
        *field = text;
        mPresent |= 1u << unsigned(key);
    }
}

void VLTrackRecord::setInteger(Key key, qint64 value)
{
    if (qint64* field = numberField(key)) {
        *field = value;
        mPresent |= 1u << unsigned(key);
    }
}

void VLTrackRecord::setFlag(Key key, bool value)
{
    if (kindOf(key) != KeyInfo::Flag)
        return;
    if (key == Key::Unplayed)
        mUnplayed = value;
    mPresent |= 1u << unsigned(key);
}

QVariant VLTrackRecord::value(Key key) const
{
    if (!has(key))
        return {};
    if (const QString* text = textField(key))
        return *text;
    if (const qint64* number = numberField(key))
        return *number;
    return key == Key::Unplayed ? mUnplayed : true;
}

QVariant VLTrackRecord::value(const QString& fileKey) const
{
    const auto key = keyNamed(fileKey);
    return key ? value(*key) : QVariant();
}

QVariantMap VLTrackRecord::toVariantMap() const
{
    QVariantMap map;
    for (int i = 0; i < KeyCount; ++i) {
        if (has(Key(i)))
            map.insert(fileKey(Key(i)), value(Key(i)));
    }
    return map;
}

bool VLTrackRecord::setValue(const QString& fileKey, const QVariant& value)
{
    const auto key = keyNamed(fileKey);
    if (!key)
        return false;
    switch (kindOf(*key)) {
    case KeyInfo::Text:
        setText(*key, value.toString());
        break;
    case KeyInfo::Number:
        setInteger(*key, value.toLongLong());
        break;
    case KeyInfo::Flag:
        setFlag(*key, value.toBool());
        break;
    }
    return true;
}

std::shared_ptr<const VLTrackRecord> VLTrackRecord::fromVariantMap(const QVariantMap& map)
{
    auto record = std::make_shared<VLTrackRecord>();
    for (auto it = map.begin(); it != map.end(); ++it)
        record->setValue(it.key(), it.value());
    return record;
}
