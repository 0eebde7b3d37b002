/*
 * Packs optional texts into one malloc block and reads them back by slot. A block is not altered
 * once its constructor is done: with() gathers views of the old texts and builds another block
 * from them. Handles share a block through the count in its header, and the last one to go frees
 * it. A handle without a block stands for all texts missing, so the readers ask has() before they
 * touch the data.
 */
#include "VLTextBlock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

// The block: this header, then `count` end offsets (one past each text's last byte, counted from
// the first text byte), then the texts' bytes one after the other.
struct VLTextBlock::Data {
    std::atomic<uint32_t> refs;
    uint32_t present; // bit n: the text at slot n is there
    uint32_t count;

    const uint32_t* ends() const noexcept { return reinterpret_cast<const uint32_t*>(this + 1); }
    uint32_t* ends() noexcept { return reinterpret_cast<uint32_t*>(this + 1); }
    const char* bytes() const noexcept { return reinterpret_cast<const char*>(ends() + count); }
    char* bytes() noexcept { return reinterpret_cast<char*>(ends() + count); }
    std::size_t size() const noexcept
    {
        // The last end offset is also the total of the text bytes.
        return sizeof(Data) + count * sizeof(uint32_t) + (count ? ends()[count - 1] : 0);
    }
};

namespace
{

// One bit of the 32-bit `present` for each slot; more slots would need a wider mask.
constexpr int kMaxSlots = 32;

} // namespace

VLTextBlock::VLTextBlock(std::span<const Text> texts)
{
    assert(texts.size() <= kMaxSlots);
    std::size_t bytes = 0;
    uint32_t present = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i]) {
            bytes += texts[i]->size();
            present |= 1u << i;
        }
    }
    // An empty text sets its bit too, so a block is still made when the texts are empty rather
    // than missing.
    if (present == 0)
        return;
    const auto count = uint32_t(texts.size());
    void* memory = std::malloc(sizeof(Data) + count * sizeof(uint32_t) + bytes);
    if (!memory)
        throw std::bad_alloc();
    mData = new (memory) Data{{1}, present, count};
    uint32_t end = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The data pointer of an empty view may be null, which memcpy must not be given.
        if (texts[i] && !texts[i]->empty()) {
            std::memcpy(mData->bytes() + end, texts[i]->data(), texts[i]->size());
            end += uint32_t(texts[i]->size());
        }
        // A missing or empty text repeats the end before it and so has length 0: "ab", missing,
        // "c" give the ends 2, 2, 3. Only `present` tells missing from empty.
        mData->ends()[i] = end;
    }
}

VLTextBlock::VLTextBlock(std::initializer_list<Text> texts)
    : VLTextBlock(std::span<const Text>(texts.begin(), texts.size()))
{
}

VLTextBlock::VLTextBlock(const VLTextBlock& other) noexcept : mData(other.mData)
{
    if (mData)
        mData->refs.fetch_add(1, std::memory_order_relaxed);
}

VLTextBlock::~VLTextBlock()
{
    if (mData && mData->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The header was placed by hand in malloc memory, so it is destroyed by hand and freed,
        // not deleted.
        mData->~Data();
        std::free(mData);
    }
}

bool VLTextBlock::has(int slot) const noexcept
{
    return mData && slot >= 0 && slot < int(mData->count) && ((mData->present >> slot) & 1u);
}

std::string_view VLTextBlock::utf8(int slot) const noexcept
{
    if (!has(slot))
        return {};
    const uint32_t begin = slot == 0 ? 0 : mData->ends()[slot - 1];
    return {mData->bytes() + begin, mData->ends()[slot] - begin};
}

QString VLTextBlock::text(int slot) const
{
    if (!has(slot))
        return {};
    const std::string_view bytes = utf8(slot);
    return bytes.empty() ? QStringLiteral("")
                         : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

VLTextBlock VLTextBlock::with(int slot, const QString& text) const
{
    if (text.isNull())
        return with(slot, Text());
    // `bytes` has to live through the call, as the view points into it; the new block takes its
    // own copy.
    const QByteArray bytes = text.toUtf8();
    return with(slot, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

VLTextBlock VLTextBlock::with(int slot, Text utf8) const
{
    assert(slot >= 0 && slot < kMaxSlots);
    std::array<Text, kMaxSlots> texts;
    // A slot past the end lengthens the block, and the slots between read as missing. Clearing the
    // last slot does not shorten it.
    const int count = std::max(slot + 1, mData ? int(mData->count) : 0);
    for (int i = 0; i < count; ++i)
        texts[i] = i == slot ? utf8 : has(i) ? Text(this->utf8(i)) : Text();
    return VLTextBlock(std::span<const Text>(texts.data(), std::size_t(count)));
}

std::size_t VLTextBlock::byteSize() const noexcept
{
    return mData ? mData->size() : 0;
}

bool VLTextBlock::operator==(const VLTextBlock& other) const noexcept
{
    if (mData == other.mData)
        return true;
    // Going over all 32 slots, not `count`, makes a block with missing slots at its end equal to a
    // shorter one with the same texts.
    for (int i = 0; i < kMaxSlots; ++i)
        if (has(i) != other.has(i) || utf8(i) != other.utf8(i))
            return false;
    return true;
}
