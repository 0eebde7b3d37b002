#pragma once

#include <QString>

// The comment a media file carries in its own tags (ID3 COMM, Vorbis COMMENT, MP4 ©cmt, ...),
// read with TagLib. Empty when the file cannot be read, has no tags or no comment. Any thread.
QString VLFileComment(const QString& path);
