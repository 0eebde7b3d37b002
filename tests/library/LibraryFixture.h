/*
 * Builds a library as a tree of property-list values in memory and saves it to disk. track() and
 * playlist() make the parts, library() joins them under one root, and write() puts that root in a
 * file. A playlist refers to its tracks by number alone and nothing checks those numbers, so a
 * test can list a track that does not exist.
 */
#pragma once

#include "plist/VLPlistValue.h"
#include "plist/VLPlistWriter.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

// Small library files for the tests, written with the property-list writer.
namespace fixture
{

using Field = std::pair<std::string, VLPlistValue>;

inline VLPlistValue S(const char* utf8)
{
    return VLPlistValue::string(utf8);
}
inline VLPlistValue I(int64_t value)
{
    return VLPlistValue::integer(value);
}
inline VLPlistValue B(bool value)
{
    return VLPlistValue::boolean(value);
}

// A track with "Track ID" `id`, a "Persistent ID" derived from it and a file "Location" (unless
// `fields` sets either), and `fields`.
inline std::pair<int64_t, VLPlistValue> track(int64_t id, std::vector<Field> fields,
                                              bool withLocation = true)
{
    VLPlistValue record = VLPlistValue::dict();
    record.set("Track ID", I(id));
    record.set("Persistent ID", VLPlistValue::string("PID" + std::to_string(id)));
    if (withLocation)
        record.set("Location", VLPlistValue::string("file://localhost/Music/track%20" +
                                                    std::to_string(id) + ".mp3"));
    for (auto& [key, value] : fields)
        record.set(key, std::move(value));
    // The returned ID is the argument even when `fields` replaces "Track ID"; library() files the
    // record under it.
    return {id, std::move(record)};
}

inline VLPlistValue playlist(const char* name, int64_t id, std::vector<int64_t> items,
                             std::vector<Field> fields = {})
{
    VLPlistValue record = VLPlistValue::dict();
    record.set("Name", S(name));
    record.set("Playlist ID", I(id));
    // The parameter is taken by value, so its values can be moved out without touching the
    // caller's.
    for (auto& [key, value] : fields)
        record.set(key, std::move(value));
    VLPlistValue::Array list;
    for (int64_t item : items) {
        VLPlistValue entry = VLPlistValue::dict();
        entry.set("Track ID", I(item));
        list.push_back(std::move(entry));
    }
    // Set after `fields`, and present as an empty array when `items` is empty.
    record.set("Playlist Items", VLPlistValue::array(std::move(list)));
    return record;
}

inline VLPlistValue library(std::vector<std::pair<int64_t, VLPlistValue>> tracks,
                            std::vector<VLPlistValue> playlists)
{
    VLPlistValue root = VLPlistValue::dict();
    root.set("Major Version", I(1));
    VLPlistValue trackDict = VLPlistValue::dict();
    // Dictionary keys are text, so track 101 is filed under "101".
    for (auto& [id, record] : tracks)
        trackDict.set(std::to_string(id), std::move(record));
    root.set("Tracks", std::move(trackDict));
    root.set("Playlists", VLPlistValue::array(std::move(playlists)));
    return root;
}

inline void write(const QString& path, const VLPlistValue& root)
{
    VLPlistWriter::writeFile(path.toStdString(), root);
}

} // namespace fixture
