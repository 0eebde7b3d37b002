#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

// A few texts held as UTF-8 in one immutable block on the heap: the texts of one track that no
// other track repeats (its name, its location), where a QString each would cost a block of
// UTF-16 apiece. Texts are found by their place (slot) in the block; a missing text (null) is told
// apart from an empty one. Copies share the block (an atomic reference count), so a record of
// another layer can hold the same texts without a copy. Any thread may read a block; a change
// makes a new one.
class VLTextBlock
{
public:
    using Text = std::optional<std::string_view>; // none: missing

    VLTextBlock() noexcept = default; // no texts: every slot reads as missing
    // Packs `texts` in order, as many as given (at most 32). Empty when every text is missing.
    explicit VLTextBlock(std::span<const Text> texts);
    VLTextBlock(std::initializer_list<Text> texts);
    VLTextBlock(const VLTextBlock& other) noexcept;
    VLTextBlock(VLTextBlock&& other) noexcept : mData(std::exchange(other.mData, nullptr)) {}
    VLTextBlock& operator=(VLTextBlock other) noexcept
    {
        std::swap(mData, other.mData);
        return *this;
    }
    ~VLTextBlock();

    // Whether the text at `slot` is there (an empty text is).
    bool has(int slot) const noexcept;
    // The text's bytes; empty when missing. Valid while a copy of this block lives.
    std::string_view utf8(int slot) const noexcept;
    // The text, null when missing and empty (not null) when empty.
    QString text(int slot) const;
    // A block with the text at `slot` replaced (a null QString or none makes it missing).
    VLTextBlock with(int slot, const QString& text) const;
    VLTextBlock with(int slot, Text utf8) const;
    // Bytes on the heap, for the memory figures.
    std::size_t byteSize() const noexcept;

    bool operator==(const VLTextBlock& other) const noexcept;

private:
    struct Data;
    Data* mData = nullptr;
};
