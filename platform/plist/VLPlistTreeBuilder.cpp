/*
 * Turns a flat run of begin, key, scalar and end calls into one nested value. Scalars pass through
 * add(), which fills the slot that key() made, appends an array element or sets the root. Opening
 * a container records where its children will start on the shared stack; closing it moves them
 * out, cuts the stack back and stores the result in the container's own slot. The calls must
 * therefore be balanced, with a key() before every value in a dict.
 */
#include "VLPlistTreeBuilder.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>

VLPlistTreeBuilder::VLPlistTreeBuilder()
{
    mPending.emplace_back(); // the root's slot
}

VLPlistValue VLPlistTreeBuilder::takeResult()
{
    // Moves the tree out, so the result can be taken once.
    return std::move(mPending.front().second);
}

void VLPlistTreeBuilder::add(VLPlistValue value)
{
    if (!mOpen.empty() && mOpen.back().dict)
        mPending.back().second = std::move(value); // the slot key() made
    else if (!mOpen.empty())
        mPending.emplace_back(std::string(), std::move(value));
    else
        mPending.front().second = std::move(value);
}

void VLPlistTreeBuilder::open(bool dict)
{
    // In a dict, key() has already made the slot, and the root uses the one from the constructor.
    if (!mOpen.empty() && !mOpen.back().dict)
        mPending.emplace_back(); // an array element's slot
    // Recorded after the slot exists, so the container's own slot is at first - 1.
    mOpen.push_back({dict, mPending.size()});
}

void VLPlistTreeBuilder::beginDict()
{
    open(true);
}
void VLPlistTreeBuilder::beginArray()
{
    open(false);
}

void VLPlistTreeBuilder::key(std::string_view key)
{
    mPending.emplace_back(std::string(key), VLPlistValue());
}

void VLPlistTreeBuilder::endDict()
{
    const size_t first = mOpen.back().first;
    mOpen.pop_back();
    VLPlistValue value = VLPlistValue::dict(takeDictChildren(first));
    // The children are moved out before this cut, which leaves the container's own slot at the
    // back. For an array under the root's first key, first is 2, and the array lands in entry 1.
    mPending.resize(first);
    mPending.back().second = std::move(value);
}

void VLPlistTreeBuilder::endArray()
{
    const size_t first = mOpen.back().first;
    mOpen.pop_back();
    VLPlistValue::Array items;
    items.reserve(mPending.size() - first);
    for (size_t i = first; i < mPending.size(); ++i)
        items.push_back(std::move(mPending[i].second));
    mPending.resize(first);
    mPending.back().second = VLPlistValue::array(std::move(items));
}

VLPlistValue::Dict VLPlistTreeBuilder::takeDictChildren(size_t first)
{
    const size_t count = mPending.size() - first;
    const auto begin = mPending.begin() + std::ptrdiff_t(first);
    bool duplicates = false;
    std::vector<uint32_t> order;
    // Small dicts are checked pair by pair without heap allocation, at most 64 * 63 / 2 = 2016
    // hash compares. Equal hashes still need the string compare, since different keys can collide.
    if (count <= 64) {
        // Hashes first, so that a track record's keys cost a few integer compares each.
        size_t hashes[64];
        for (size_t i = 0; i < count; ++i)
            hashes[i] = std::hash<std::string>()(begin[i].first);
        for (size_t i = 0; i < count && !duplicates; ++i) {
            for (size_t k = i + 1; k < count && !duplicates; ++k)
                duplicates = hashes[i] == hashes[k] && begin[i].first == begin[k].first;
        }
    }
    if (count > 64 || duplicates) {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0u);
        // Ties go by position, so within a run of equal keys the first and last elements are the
        // first and last occurrences in the document.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const int compared = begin[a].first.compare(begin[b].first);
            return compared < 0 || (compared == 0 && a < b);
        });
        for (size_t i = 1; i < count && !duplicates; ++i)
            duplicates = begin[order[i - 1]].first == begin[order[i]].first;
    }
    if (!duplicates)
        return VLPlistValue::Dict(std::make_move_iterator(begin),
                                  std::make_move_iterator(mPending.end()));

    // Each run of equal keys: the first entry takes the last value, the others go.
    std::vector<bool> dropped(count, false);
    // Keys b, a, b with values 1, 2, 3 sort to order 1, 0, 2. Entry 0 takes the value 3 and entry
    // 2 is dropped, leaving b = 3, a = 2.
    for (size_t i = 0; i < count;) {
        size_t end = i + 1;
        while (end < count && begin[order[end]].first == begin[order[i]].first)
            ++end;
        if (end - i > 1) {
            begin[order[i]].second = std::move(begin[order[end - 1]].second);
            for (size_t k = i + 1; k < end; ++k)
                dropped[order[k]] = true;
        }
        i = end;
    }
    VLPlistValue::Dict entries;
    // Walks the original positions, not the sorted ones, so document order survives.
    for (size_t i = 0; i < count; ++i) {
        if (!dropped[i])
            entries.push_back(std::move(begin[i]));
    }
    return entries;
}

void VLPlistTreeBuilder::string(std::string_view text)
{
    add(VLPlistValue::string(std::string(text)));
}
void VLPlistTreeBuilder::integer(int64_t value)
{
    add(VLPlistValue::integer(value));
}
void VLPlistTreeBuilder::real(double value)
{
    add(VLPlistValue::real(value));
}
void VLPlistTreeBuilder::boolean(bool value)
{
    add(VLPlistValue::boolean(value));
}
void VLPlistTreeBuilder::date(int64_t secondsSince1970Utc)
{
    add(VLPlistValue::date(secondsSince1970Utc));
}

void VLPlistTreeBuilder::data(std::span<const uint8_t> bytes)
{
    // The bytes are copied, so the tree does not depend on the span's storage afterwards.
    add(VLPlistValue::data(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}
