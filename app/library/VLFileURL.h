#pragma once

#include <QString>
#include <optional>

// The local path of a "file:" URL text ("file://localhost/Music/A%20B.xml" gives
// "/Music/A B.xml"). Strict: none for another scheme, a host other than "localhost", a malformed
// escape or an encoded NUL.
std::optional<QString> VLPathFromFileURL(const QString& urlText);

// The decoded path of any URL text (the path part of "http://host/a%20b" is "/a b"); empty when
// the text is no URL.
QString VLPathOfURL(const QString& urlText);
