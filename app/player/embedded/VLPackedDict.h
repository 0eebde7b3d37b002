#pragma once

#include "plist/VLPlistValue.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The keys of a library record that the player keeps without using them ("Kind", "Size",
// "Date Added", "Play Count", ...), packed into one block of bytes: about a tenth of the memory of
// the same entries as property-list values, which matters with 100,000 tracks. Keys are stored
// once for the whole process; values keep their type and content exactly, nested containers
// included, so unpack() gives back the entries as they were packed, in order.
// A value type; any thread.
class VLPackedDict
{
public:
    VLPackedDict() = default;
    VLPackedDict(const VLPlistValue::Dict& entries); // NOLINT: implicit, as a Dict it stands for
    VLPackedDict(std::initializer_list<std::pair<std::string, VLPlistValue>> entries);

    // One entry as visit() gives it: the key's number (keyNumber()) and, for a text, an integer
    // or a boolean, its value; other kinds give only their type. Valid during the call.
    struct Entry {
        uint64_t key;
        VLPlistValue::Type type;
        std::string_view text;
        int64_t integer;
        bool boolean;
    };

    // The number that stands for `key` in every packed dictionary of the process; the same for
    // the whole run, so it may be kept.
    static uint64_t keyNumber(std::string_view key);

    VLPlistValue::Dict unpack() const;
    // Calls visit(const Entry&) for each entry in order, in one pass and making no value.
    template<typename F> void visit(F&& visit) const
    {
        visitEntries([](void* f, const Entry& entry) { (*static_cast<F*>(f))(entry); }, &visit);
    }
    bool empty() const noexcept { return mBytes.empty(); }
    bool contains(std::string_view key) const;
    // The value under `key`, or none; reads past the other entries without making them.
    std::optional<VLPlistValue> find(std::string_view key) const;
    // Appends an entry; the key must not be there yet.
    void emplace_back(std::string_view key, const VLPlistValue& value);
    // The same for a text value, without making a value of it.
    void emplaceString(std::string_view key, std::string_view utf8);
    // The same two with the key's number (keyNumber()).
    void emplace_back(uint64_t keyNumber, const VLPlistValue& value);
    void emplaceString(uint64_t keyNumber, std::string_view utf8);
    // Drops every entry, keeping the room (for a dictionary filled over and over).
    void clear() noexcept { mBytes.clear(); }
    // Gives back the room that appending left over.
    void squeeze() { mBytes.shrink_to_fit(); }
    // Bytes held, for the memory figures.
    std::size_t byteSize() const noexcept { return mBytes.size(); }

    bool operator==(const VLPackedDict&) const = default;

private:
    void visitEntries(void (*call)(void*, const Entry&), void* context) const;

    std::string mBytes;
};
