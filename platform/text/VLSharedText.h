#pragma once

#include <QString>
#include <utility>

// A text that many records repeat (an artist, an album, a genre), held once for all of them: a
// record keeps this one-pointer handle instead of a QString of three, which counts with 100,000
// tracks. Made from a QString it stands for that text (null stays apart from empty); copies share
// it (an atomic count), so any thread may copy and read one. Reads as a `const QString&`.
class VLSharedText
{
public:
    VLSharedText() noexcept = default; // null
    VLSharedText(const QString& text); // NOLINT: implicit, as the QString it stands for
    VLSharedText(const VLSharedText& other) noexcept;
    VLSharedText(VLSharedText&& other) noexcept : mNode(std::exchange(other.mNode, nullptr)) {}
    VLSharedText& operator=(VLSharedText other) noexcept
    {
        std::swap(mNode, other.mNode);
        return *this;
    }
    ~VLSharedText();

    const QString& text() const noexcept;
    operator const QString&() const noexcept { return text(); } // NOLINT: implicit by design
    bool isNull() const noexcept { return !mNode; }
    bool isEmpty() const noexcept { return text().isEmpty(); }
    // Whether the two handles share one text (not merely equal texts).
    bool isSharedWith(const VLSharedText& other) const noexcept { return mNode == other.mNode; }

private:
    struct Node;
    Node* mNode = nullptr;
};
