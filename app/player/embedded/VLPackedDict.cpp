/*
 * Packs dictionary entries into one byte string: for each a key number, a tag byte and the value's
 * content, with no index, so every lookup walks from the start. KeyTable gives out the key numbers
 * for the whole process under a lock, and Reader decodes what the put functions write, so the two
 * sides must change together. Numbers follow the order in which keys are first packed, so the
 * bytes have no meaning in another process. Reader throws std::out_of_range on bytes it cannot
 * decode.
 */
#include "VLPackedDict.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace
{

// Every key packed in this process, by number.
class KeyTable
{
public:
    // The key's number, or -1 for a key never packed.
    int64_t find(std::string_view key)
    {
        std::lock_guard lock(mMutex);
        const auto found = mNumbers.find(key);
        return found == mNumbers.end() ? -1 : int64_t(found->second);
    }
    // Lookup and insertion share one lock, so two threads packing the same new key get the same
    // number.
    uint64_t number(std::string_view key)
    {
        std::lock_guard lock(mMutex);
        if (const auto found = mNumbers.find(key); found != mNumbers.end())
            return found->second;
        mKeys.emplace_back(key);
        mNumbers.emplace(mKeys.back(), mKeys.size() - 1);
        return mKeys.size() - 1;
    }
    // Returns a copy, made while the lock is held, so the caller keeps no reference into the
    // shared table.
    std::string key(uint64_t number)
    {
        std::lock_guard lock(mMutex);
        if (number >= mKeys.size())
            throw std::out_of_range("packed dictionary: unknown key");
        return mKeys[number];
    }

private:
    std::mutex mMutex;
    // The transparent hash, with std::equal_to<>, lets find() take a string_view without building
    // a std::string. It works because the standard gives equal strings and views equal hashes.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept
        {
            return std::hash<std::string_view>()(key);
        }
    };
    std::deque<std::string> mKeys;
    std::unordered_map<std::string, uint64_t, Hash, std::equal_to<>> mNumbers;
};

KeyTable& keys()
{
    // Made on first use, with initialisation that the language makes thread-safe, so it is ready
    // even for dictionaries built during static initialisation.
    static KeyTable table;
    return table;
}

// The fixed underlying type makes the cast from any byte well defined; a byte outside the list
// falls through the switches to their error.
enum Tag : uint8_t { String, Integer, Real, False, True, Date, Data, Array, Dict };

// Seven bits per byte, lowest first, with the high bit set on all but the last: 300 becomes AC 02,
// and a number below 128 takes one byte.
void putNumber(std::string& out, uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(char(value | 0x80));
        value >>= 7;
    }
    out.push_back(char(value));
}

// Zigzag coding folds the sign into the lowest bit, so that small negative numbers stay short too:
// -1 becomes 1, 1 becomes 2 and -3 becomes 5. Plain two's complement would need ten bytes for each
// negative number.
void putSigned(std::string& out, int64_t value)
{
    putNumber(out, (uint64_t(value) << 1) ^ uint64_t(value >> 63));
}

void putBytes(std::string& out, const void* bytes, std::size_t size)
{
    putNumber(out, size);
    out.append(static_cast<const char*>(bytes), size);
}

void putString(std::string& out, std::string_view utf8)
{
    out.push_back(char(String));
    putBytes(out, utf8.data(), utf8.size());
}

void putValue(std::string& out, const VLPlistValue& value)
{
    switch (value.type()) {
    case VLPlistValue::Type::String:
        putString(out, value.asString());
        break;
    case VLPlistValue::Type::Integer:
        out.push_back(char(Integer));
        putSigned(out, value.asInteger());
        break;
    case VLPlistValue::Type::Real: {
        out.push_back(char(Real));
        const double real = value.asReal();
        char bytes[sizeof real];
        // The raw bytes keep the exact bit pattern; memcpy is used at both ends because the
        // position in the string need not be aligned for a double.
        std::memcpy(bytes, &real, sizeof real);
        out.append(bytes, sizeof real);
        break;
    }
    case VLPlistValue::Type::Boolean:
        out.push_back(char(value.asBoolean() ? True : False));
        break;
    case VLPlistValue::Type::Date:
        out.push_back(char(Date));
        putSigned(out, value.asDate());
        break;
    case VLPlistValue::Type::Data:
        out.push_back(char(Data));
        putBytes(out, value.asData().data(), value.asData().size());
        break;
    case VLPlistValue::Type::Array:
        out.push_back(char(Array));
        putNumber(out, value.asArray().size());
        for (const VLPlistValue& item : value.asArray())
            putValue(out, item);
        break;
    case VLPlistValue::Type::Dict:
        out.push_back(char(Dict));
        putNumber(out, value.asDict().size());
        for (const auto& [key, item] : value.asDict()) {
            // Keys of nested dictionaries are written as text, not as numbers from the table, and
            // value() and skipValue() read them that way.
            putBytes(out, key.data(), key.size());
            putValue(out, item);
        }
        break;
    }
}

// A cursor over bytes it does not own: the string must outlive the reader and stay unchanged, as
// must any view that bytes() returns.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : mBytes(bytes) {}

    bool atEnd() const { return mAt >= mBytes.size(); }
    Tag peekTag() const
    {
        if (atEnd())
            throw std::out_of_range("packed dictionary: truncated");
        return Tag(uint8_t(mBytes[mAt]));
    }
    void skipTag() { take(1); }

    uint64_t number()
    {
        uint64_t value = 0;
        // Ten bytes cover 64 bits (shifts 0 to 63); if the tenth still has its high bit set, the
        // number is rejected.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t byte = uint8_t(take(1)[0]);
            value |= uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return value;
        }
        throw std::out_of_range("packed dictionary: bad number");
    }
    int64_t signedNumber()
    {
        const uint64_t raw = number();
        // Undoes the zigzag: for 5, 5 >> 1 is 2, and 2 ^ -1 is -3.
        return int64_t(raw >> 1) ^ -int64_t(raw & 1);
    }
    std::string_view bytes() { return take(number()); }

    VLPlistValue value()
    {
        switch (Tag(uint8_t(take(1)[0]))) {
        case String:
            return VLPlistValue::string(std::string(bytes()));
        case Integer:
            return VLPlistValue::integer(signedNumber());
        case Real: {
            double real = 0;
            std::memcpy(&real, take(sizeof real).data(), sizeof real);
            return VLPlistValue::real(real);
        }
        case False:
            return VLPlistValue::boolean(false);
        case True:
            return VLPlistValue::boolean(true);
        case Date:
            return VLPlistValue::date(signedNumber());
        case Data: {
            const std::string_view data = bytes();
            return VLPlistValue::data(std::vector<uint8_t>(data.begin(), data.end()));
        }
        case Array: {
            VLPlistValue::Array items(number());
            for (VLPlistValue& item : items)
                item = value();
            return VLPlistValue::array(std::move(items));
        }
        case Dict: {
            VLPlistValue::Dict entries;
            for (uint64_t count = number(); count > 0; --count) {
                // Read in a statement of its own, because the order in which function arguments
                // are evaluated is not fixed and the key's bytes come before the value's.
                std::string key(bytes());
                entries.emplace_back(std::move(key), value());
            }
            return VLPlistValue::dict(std::move(entries));
        }
        }
        throw std::out_of_range("packed dictionary: bad tag");
    }

    // Passes over a value without making it.
    void skipValue()
    {
        switch (Tag(uint8_t(take(1)[0]))) {
        case String:
        case Data:
            bytes();
            return;
        // Both are one variable-length number, so its length is found without undoing the zigzag.
        case Integer:
        case Date:
            number();
            return;
        case Real:
            take(sizeof(double));
            return;
        case False:
        case True:
            return;
        case Array:
            for (uint64_t count = number(); count > 0; --count)
                skipValue();
            return;
        case Dict:
            for (uint64_t count = number(); count > 0; --count) {
                bytes();
                skipValue();
            }
            return;
        }
        throw std::out_of_range("packed dictionary: bad tag");
    }

private:
    std::string_view take(uint64_t size)
    {
        // Compared with what is left rather than by adding to mAt, so a huge size cannot wrap
        // around; mAt therefore never passes the end.
        if (size > mBytes.size() - mAt)
            throw std::out_of_range("packed dictionary: truncated");
        const std::string_view part = mBytes.substr(mAt, size);
        mAt += size;
        return part;
    }

    std::string_view mBytes;
    std::size_t mAt = 0;
};

} // namespace

// Entries keep their order, and equality compares the bytes, so the same entries in another order
// are not equal.
VLPackedDict::VLPackedDict(const VLPlistValue::Dict& entries)
{
    for (const auto& [key, value] : entries) {
        putNumber(mBytes, keys().number(key));
        putValue(mBytes, value);
    }
    mBytes.shrink_to_fit();
}

VLPackedDict::VLPackedDict(std::initializer_list<std::pair<std::string, VLPlistValue>> entries)
    : VLPackedDict(VLPlistValue::Dict(entries))
{
}

VLPlistValue::Dict VLPackedDict::unpack() const
{
    VLPlistValue::Dict entries;
    Reader reader(mBytes);
    while (!reader.atEnd()) {
        // Taken before the value is read, for the same reason as in Reader::value().
        std::string key = keys().key(reader.number());
        entries.emplace_back(std::move(key), reader.value());
    }
    return entries;
}

uint64_t VLPackedDict::keyNumber(std::string_view key)
{
    return keys().number(key);
}

// A plain function pointer and context keep Reader out of the header. The callback must not change
// this dictionary: the reader and entry.text point into its bytes.
void VLPackedDict::visitEntries(void (*call)(void*, const Entry&), void* context) const
{
    Reader reader(mBytes);
    while (!reader.atEnd()) {
        Entry entry{reader.number(), VLPlistValue::Type::String, {}, 0, false};
        // The tag is only peeked at, because skipValue() in the cases below has to read it itself.
        switch (reader.peekTag()) {
        case String:
            reader.skipTag();
            entry.text = reader.bytes();
            break;
        case Integer:
            reader.skipTag();
            entry.type = VLPlistValue::Type::Integer;
            entry.integer = reader.signedNumber();
            break;
        case False:
        case True:
            entry.type = VLPlistValue::Type::Boolean;
            // Must come before skipTag(), since the tag itself is the boolean's value.
            entry.boolean = reader.peekTag() == True;
            reader.skipTag();
            break;
        case Real:
            entry.type = VLPlistValue::Type::Real;
            reader.skipValue();
            break;
        case Date:
            entry.type = VLPlistValue::Type::Date;
            reader.skipValue();
            break;
        case Data:
            entry.type = VLPlistValue::Type::Data;
            reader.skipValue();
            break;
        case Array:
            entry.type = VLPlistValue::Type::Array;
            reader.skipValue();
            break;
        case Dict:
            entry.type = VLPlistValue::Type::Dict;
            reader.skipValue();
            break;
        default:
            throw std::out_of_range("packed dictionary: bad tag");
        }
        call(context, entry);
    }
}

// Goes through find(), so a match costs the making of its value.
bool VLPackedDict::contains(std::string_view key) const
{
    return find(key).has_value();
}

std::optional<VLPlistValue> VLPackedDict::find(std::string_view key) const
{
    const int64_t wanted = keys().find(key);
    // A key that was never packed in this process cannot be in this dictionary, so the walk is
    // saved.
    if (wanted < 0)
        return std::nullopt;
    Reader reader(mBytes);
    while (!reader.atEnd()) {
        // The first match wins. Appending does not look for an existing key, so a second entry
        // under it would be hidden here but still appear in unpack() and visit().
        if (reader.number() == uint64_t(wanted))
            return reader.value();
        reader.skipValue();
    }
    return std::nullopt;
}

void VLPackedDict::emplace_back(std::string_view key, const VLPlistValue& value)
{
    emplace_back(keys().number(key), value);
}

void VLPackedDict::emplaceString(std::string_view key, std::string_view utf8)
{
    emplaceString(keys().number(key), utf8);
}

void VLPackedDict::emplace_back(uint64_t keyNumber, const VLPlistValue& value)
{
    putNumber(mBytes, keyNumber);
    putValue(mBytes, value);
}

// Writes the same bytes as emplace_back() with a string value, so equality does not depend on
// which was used. `utf8` must not point into this dictionary, as appending the number may move its
// bytes.
void VLPackedDict::emplaceString(uint64_t keyNumber, std::string_view utf8)
{
    putNumber(mBytes, keyNumber);
    putString(mBytes, utf8);
}
