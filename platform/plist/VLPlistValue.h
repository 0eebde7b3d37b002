#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One property-list value and, for dicts and arrays, everything below it. A plain value type:
// copyable, movable, compared by content. The typed accessors throw std::bad_variant_access
// when the value has another type; check type() first for values read from a file.
class VLPlistValue
{
public:
    enum class Type { String, Integer, Real, Boolean, Date, Data, Array, Dict };
    using Array = std::vector<VLPlistValue>;
    // Entries in document order; keys are unique.
    using Dict = std::vector<std::pair<std::string, VLPlistValue>>;

    VLPlistValue(); // an empty Dict

    static VLPlistValue string(std::string utf8);
    static VLPlistValue integer(int64_t value);
    static VLPlistValue real(double value);
    static VLPlistValue boolean(bool value);
    static VLPlistValue date(int64_t secondsSince1970Utc);
    static VLPlistValue data(std::vector<uint8_t> bytes);
    static VLPlistValue array(Array items = {});
    static VLPlistValue dict(Dict entries = {});

    Type type() const noexcept;

    const std::string& asString() const;
    int64_t asInteger() const;
    double asReal() const;
    bool asBoolean() const;
    int64_t asDate() const;
    const std::vector<uint8_t>& asData() const;
    const Array& asArray() const;
    Array& asArray();
    const Dict& asDict() const;
    Dict& asDict();

    // Dict only: the value under key, nullptr when absent or when this is not a Dict.
    // Linear in the number of entries.
    const VLPlistValue* find(std::string_view key) const;
    // Dict only: replaces the value under key in place, or appends the entry.
    void set(std::string key, VLPlistValue value);

    bool operator==(const VLPlistValue& other) const;

private:
    struct DateValue {
        int64_t seconds;
        bool operator==(const DateValue&) const = default;
    };
    using Storage = std::variant<Dict, std::string, int64_t, double, bool, DateValue,
                                 std::vector<uint8_t>, Array>;

    explicit VLPlistValue(Storage storage);

    Storage mStorage;
};
