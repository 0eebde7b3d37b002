#pragma once

#include "VLPlistHandler.h"
#include "VLPlistValue.h"

#include <string>
#include <utility>
#include <vector>

// Builds a VLPlistValue tree from the reader's calls. Children collect on one shared stack and
// move into their container once it closes, so each dict and array is allocated once at its
// final size. A dict that repeats a key keeps the key's first place and its last value.
class VLPlistTreeBuilder : public VLPlistHandler
{
public:
    VLPlistTreeBuilder();

    // The root value; valid after a complete read.
    VLPlistValue takeResult();

    void beginDict() override;
    void key(std::string_view key) override;
    void endDict() override;
    void beginArray() override;
    void endArray() override;
    void string(std::string_view text) override;
    void integer(int64_t value) override;
    void real(double value) override;
    void boolean(bool value) override;
    void date(int64_t secondsSince1970Utc) override;
    void data(std::span<const uint8_t> bytes) override;

private:
    struct Open {
        bool dict;
        size_t first; // index in mPending of the first child
    };

    void add(VLPlistValue value);
    void open(bool dict);
    VLPlistValue::Dict takeDictChildren(size_t first);

    // Pending children of every open container; for a dict the key of each, for an array an
    // empty key. A container's own slot is the entry just before its first child.
    std::vector<std::pair<std::string, VLPlistValue>> mPending;
    std::vector<Open> mOpen;
};
