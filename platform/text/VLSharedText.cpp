/*
 * Counts the handles on one heap node: a handle made from a non-null QString starts the count at
 * 1, a copy adds to it, and the destructor that takes it to zero frees the node.
 */
#include "VLSharedText.h"

#include <atomic>

struct VLSharedText::Node {
    std::atomic<uint32_t> refs;
    QString text;
};

VLSharedText::VLSharedText(const QString& text)
    : mNode(text.isNull() ? nullptr : new Node{{1}, text})
{
}

VLSharedText::VLSharedText(const VLSharedText& other) noexcept : mNode(other.mNode)
{
    if (mNode)
        mNode->refs.fetch_add(1, std::memory_order_relaxed);
}

VLSharedText::~VLSharedText()
{
    // Acquire-release ordering makes the other threads' use of the node happen before the delete.
    if (mNode && mNode->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete mNode;
}

const QString& VLSharedText::text() const noexcept
{
    static const QString kNull;
    return mNode ? mNode->text : kNull;
}
