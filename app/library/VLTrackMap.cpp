/*
 * Keeps records in a list, with a hash from id to list position beside it. Those positions must
 * stay valid, so nothing is removed and a repeated id reuses its slot.
 */
#include "VLTrackMap.h"

#include <charconv>

void VLTrackMap::insert(std::string_view keyText, VLTrackRef record)
{
    qint64 id = 0;
    const char* end = keyText.data() + keyText.size();
    const auto [ptr, ec] = std::from_chars(keyText.data(), end, id);
    // The whole text must parse: "12a" stops early and an overflowing number sets an error, so
    // both go in without an id.
    if (ec == std::errc() && ptr == end && !keyText.empty()) {
        insert(id, std::move(record));
        return;
    }
    mRecords.append(std::move(record));
}

void VLTrackMap::insert(qint64 id, VLTrackRef record)
{
    const auto found = mIndexByID.constFind(id);
    if (found != mIndexByID.constEnd()) {
        mRecords[*found] = std::move(record);
        return;
    }
    mIndexByID.insert(id, mRecords.size());
    mRecords.append(std::move(record));
}

VLTrackRef VLTrackMap::find(qint64 id) const
{
    const auto found = mIndexByID.constFind(id);
    return found == mIndexByID.constEnd() ? VLTrackRef() : mRecords.at(*found);
}

void VLTrackMap::reserve(qsizetype count)
{
    mRecords.reserve(count);
    mIndexByID.reserve(count);
}
