#pragma once

#include "VLTrackRecord.h"

#include <QHash>

// The file's "Tracks" dictionary: every track record, found by its id (the decimal key under
// "Tracks"). Kept in file order, which is the order the album index meets the tracks. Built on one
// thread, then shared read-only.
class VLTrackMap
{
public:
    // Adds `record` under the key text it had in the file. A key that is not a decimal integer
    // keeps the record in the map without an id to find it by; a repeated key replaces the
    // record found by it.
    void insert(std::string_view keyText, VLTrackRef record);
    void insert(qint64 id, VLTrackRef record);

    // The record under `id`, or none.
    VLTrackRef find(qint64 id) const;
    // Every record, in file order.
    const VLTrackList& records() const noexcept { return mRecords; }
    qsizetype size() const noexcept { return mRecords.size(); }
    bool isEmpty() const noexcept { return mRecords.isEmpty(); }
    void reserve(qsizetype count);

private:
    VLTrackList mRecords;
    QHash<qint64, qsizetype> mIndexByID;
};
