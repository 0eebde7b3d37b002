/*
 * Holds one property-list value as a variant, with a named factory for each kind it can store. The
 * accessors go straight to std::get, so asking for the wrong kind throws, while find() answers a
 * non-dict with nullptr. Dict is the variant's first alternative, which is why a
 * default-constructed value is an empty dict.
 */
#include "VLPlistValue.h"

VLPlistValue::VLPlistValue() = default;

VLPlistValue::VLPlistValue(Storage storage) : mStorage(std::move(storage)) {}

VLPlistValue VLPlistValue::string(std::string utf8)
{
    return VLPlistValue(Storage(std::in_place_type<std::string>, std::move(utf8)));
}

VLPlistValue VLPlistValue::integer(int64_t value)
{
    // Naming the alternative keeps overload resolution from choosing among integer, double and
    // bool.
    return VLPlistValue(Storage(std::in_place_type<int64_t>, value));
}

VLPlistValue VLPlistValue::real(double value)
{
    return VLPlistValue(Storage(std::in_place_type<double>, value));
}

VLPlistValue VLPlistValue::boolean(bool value)
{
    return VLPlistValue(Storage(std::in_place_type<bool>, value));
}

VLPlistValue VLPlistValue::date(int64_t secondsSince1970Utc)
{
    // The wrapper struct keeps a date distinct from an integer with the same number.
    return VLPlistValue(Storage(std::in_place_type<DateValue>, DateValue{secondsSince1970Utc}));
}

VLPlistValue VLPlistValue::data(std::vector<uint8_t> bytes)
{
    return VLPlistValue(Storage(std::in_place_type<std::vector<uint8_t>>, std::move(bytes)));
}

VLPlistValue VLPlistValue::array(Array items)
{
    return VLPlistValue(Storage(std::in_place_type<Array>, std::move(items)));
}

VLPlistValue VLPlistValue::dict(Dict entries)
{
    return VLPlistValue(Storage(std::in_place_type<Dict>, std::move(entries)));
}

VLPlistValue::Type VLPlistValue::type() const noexcept
{
    // Indexed by the variant's alternative, so it must follow the order of Storage, not that of
    // the Type enum: index 0 is Dict, although String comes first in the enum.
    static constexpr Type kTypes[] = {Type::Dict,    Type::String, Type::Integer, Type::Real,
                                      Type::Boolean, Type::Date,   Type::Data,    Type::Array};
    return kTypes[mStorage.index()];
}

const std::string& VLPlistValue::asString() const
{
    return std::get<std::string>(mStorage);
}
int64_t VLPlistValue::asInteger() const
{
    return std::get<int64_t>(mStorage);
}
double VLPlistValue::asReal() const
{
    return std::get<double>(mStorage);
}
bool VLPlistValue::asBoolean() const
{
    return std::get<bool>(mStorage);
}
int64_t VLPlistValue::asDate() const
{
    return std::get<DateValue>(mStorage).seconds;
}
const std::vector<uint8_t>& VLPlistValue::asData() const
{
    return std::get<std::vector<uint8_t>>(mStorage);
}
const VLPlistValue::Array& VLPlistValue::asArray() const
{
    return std::get<Array>(mStorage);
}
VLPlistValue::Array& VLPlistValue::asArray()
{
    return std::get<Array>(mStorage);
}
const VLPlistValue::Dict& VLPlistValue::asDict() const
{
    return std::get<Dict>(mStorage);
}
// Edits made through this reference bypass set(), so the caller must keep the keys unique.
VLPlistValue::Dict& VLPlistValue::asDict()
{
    return std::get<Dict>(mStorage);
}

// The pointer refers into the entry vector, so appending an entry can invalidate it.
const VLPlistValue* VLPlistValue::find(std::string_view key) const
{
    const Dict* entries = std::get_if<Dict>(&mStorage);
    if (!entries)
        return nullptr;
    for (const auto& [entryKey, value] : *entries) {
        if (entryKey == key)
            return &value;
    }
    return nullptr;
}

// An existing key keeps its position. Unlike find(), this throws for a value that is not a dict,
// through asDict().
void VLPlistValue::set(std::string key, VLPlistValue value)
{
    Dict& entries = asDict();
    for (auto& [entryKey, entryValue] : entries) {
        if (entryKey == key) {
            entryValue = std::move(value);
            return;
        }
    }
    entries.emplace_back(std::move(key), std::move(value));
}

bool VLPlistValue::operator==(const VLPlistValue& other) const
{
    // The kinds must match first, so integer 1 differs from real 1.0. Dicts compare as vectors,
    // which makes entry order count, and a NaN is unequal even to itself.
    return mStorage == other.mStorage;
}
