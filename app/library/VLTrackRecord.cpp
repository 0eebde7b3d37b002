/*
 * Stores one track's values by key and converts them to and from file keys and variants. A key's
 * row in the table gives its file name and kind, and the kind decides which storage a value goes
 * to: a shared text, a number, the name and location block, the persistent id or a bare presence
 * bit. The setters also set the key's bit in mPresent, which has() and value() consult, so a
 * stored value counts only while its bit is set.
 */
#include "VLTrackRecord.h"

#include <array>

namespace
{

struct KeyInfo {
    std::string_view fileKey;
    enum Kind { Text, Number, Flag } kind;
};

// Indexed by the numeric value of VLTrackRecord::Key, so the rows must stand in the order of that
// enum. The array's size rejects a surplus row, but a forgotten one would compile and leave an
// empty last entry.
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

// Sixteen upper-case hexadecimal digits: the form the media player writes, held as a number.
std::optional<uint64_t> persistentIDNumber(std::string_view text)
{
    // Shorter or longer text is refused, because leading zeros or extra digits could not be
    // restored from the number.
    if (text.size() != 16)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        // Each digit shifts the value up four bits: a text ending in "1F" ends with 1, then 1 * 16
        // + 15 = 31. Lower-case digits are refused, since writing the number back gives upper case
        // and the file's spelling would be lost.
        if (c >= '0' && c <= '9')
            value = value << 4 | uint64_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value << 4 | uint64_t(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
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

VLSharedText* VLTrackRecord::textField(Key key) noexcept
{
    // Casting const away is sound here because this overload runs on a non-const record; the
    // switch then exists only once.
    return const_cast<VLSharedText*>(std::as_const(*this).textField(key));
}

// Null for number and flag keys, and also for the name, the location and the persistent id, which
// are text but live in other fields. Callers use the null to tell that a key has no shared text.
const VLSharedText* VLTrackRecord::textField(Key key) const noexcept
{
    switch (key) {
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
    return has(Key::TrackType) && mTrackType.text() == QLatin1String("URL");
}

QString VLTrackRecord::persistentID() const
{
    // A text in slot 0 takes precedence over the number, so the digits below are made only for an
    // id held as a number.
    if (!has(Key::PersistentID) || mPersistentIDText.has(0))
        return mPersistentIDText.text(0);
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    QString text(16, Qt::Uninitialized);
    QChar* out = text.data();
    uint64_t id = mPersistentID;
    // Fills from the last digit backwards, taking the low four bits each time. An id of 0x1F puts
    // "F" at 15, "1" at 14 and "0" in the fourteen places before them.
    for (int i = 15; i >= 0; --i, id >>= 4)
        out[i] = QChar(kDigits[id & 0xF]);
    return text;
}

bool VLTrackRecord::hasPersistentID(QStringView persistentID) const
{
    if (!has(Key::PersistentID))
        return false;
    if (mPersistentIDText.has(0))
        return mPersistentIDText.text(0) == persistentID;
    // The id is held as a number from here on, and its text form has exactly sixteen characters.
    if (persistentID.size() != 16)
        return false;
    char latin1[16];
    for (qsizetype i = 0; i < 16; ++i) {
        const char16_t c = persistentID[i].unicode();
        // Must come before the narrowing to char, which would turn U+0141 into 0x41, an "A", and
        // let a wrong id match.
        if (c > 0x7F)
            return false;
        latin1[i] = char(c);
    }
    const auto number = persistentIDNumber(std::string_view(latin1, 16));
    return number && *number == mPersistentID;
}

// Handles the three text keys that have no shared handle. Other keys return before the presence
// bit is set, so they leave the record unchanged.
void VLTrackRecord::setOwnText(Key key, VLTextBlock::Text utf8)
{
    switch (key) {
    case Key::Name:
        mTexts = mTexts.with(NameText, utf8);
        break;
    case Key::Location:
        mTexts = mTexts.with(LocationText, utf8);
        break;
    case Key::PersistentID:
        // A missing text becomes an empty one here, fails the sixteen-digit test and is kept as
        // text. Just one of the two forms is in use at a time: a number clears the text, and a
        // text zeroes the number.
        if (const auto number = persistentIDNumber(utf8.value_or(std::string_view()))) {
            mPersistentID = *number;
            mPersistentIDText = {};
        } else {
            mPersistentID = 0;
            mPersistentIDText = VLTextBlock{utf8.value_or(std::string_view())};
        }
        break;
    default:
        return;
    }
    mPresent |= 1u << unsigned(key);
}

void VLTrackRecord::setText(Key key, std::string_view utf8)
{
    // The other text keys are decoded to a QString first and end in the shared-text overload,
    // which drops number and flag keys.
    if (key == Key::Name || key == Key::Location || key == Key::PersistentID)
        setOwnText(key, utf8);
    else
        setText(key, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

void VLTrackRecord::setTexts(const VLTextBlock& texts)
{
    mTexts = texts;
    // Clears the bit as well as setting it, so a name or location from an earlier call does not
    // remain marked when the new block lacks it.
    const auto mark = [this](Key key, bool present) {
        const uint32_t bit = 1u << unsigned(key);
        mPresent = present ? mPresent | bit : mPresent & ~bit;
    };
    mark(Key::Name, texts.has(NameText));
    mark(Key::Location, texts.has(LocationText));
}

void VLTrackRecord::setPersistentID(uint64_t persistentID)
{
    mPersistentID = persistentID;
    // A text left from an earlier id would hide the new number from persistentID() and
    // hasPersistentID().
    mPersistentIDText = {};
    mPresent |= 1u << unsigned(Key::PersistentID);
}

void VLTrackRecord::setText(Key key, const QString& text)
{
    if (key == Key::Name || key == Key::Location || key == Key::PersistentID) {
        const QByteArray utf8 = text.toUtf8();
        // toUtf8() gives empty bytes for a null string too, so null is tested on the original to
        // pass on "no text" instead of an empty text.
        setOwnText(key, text.isNull() ? VLTextBlock::Text()
                                      : VLTextBlock::Text(std::string_view(
                                            utf8.constData(), std::size_t(utf8.size()))));
        return;
    }
    setText(key, VLSharedText(text));
}

void VLTrackRecord::setText(Key key, const VLSharedText& text)
{
    if (VLSharedText* field = textField(key)) {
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
    // Only this flag stores its value. For the others the bit is all there is, so
    // setFlag(Key::Compilation, false) still makes isCompilation() true.
    if (key == Key::Unplayed)
        mUnplayed = value;
    mPresent |= 1u << unsigned(key);
}

QVariant VLTrackRecord::value(Key key) const
{
    if (!has(key))
        return {};
    if (key == Key::PersistentID)
        return persistentID();
    if (key == Key::Name)
        return name();
    if (key == Key::Location)
        return location();
    if (const VLSharedText* text = textField(key))
        return text->text();
    if (const qint64* number = numberField(key))
        return *number;
    // The text and number keys have returned by now, so only flags get here.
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
        // A variant that does not convert gives 0, and the key is still marked present: "abc"
        // under "Track Number" reads back as 0.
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
    // Keys that are not kept are dropped, as the result of setValue() is ignored.
    for (auto it = map.begin(); it != map.end(); ++it)
        record->setValue(it.key(), it.value());
    return record;
}
