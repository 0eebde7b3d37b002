#pragma once

#include <QString>

// "--:--" below 1 second; otherwise minutes and seconds with two digits each joined by ":",
// with the hours in front (no leading zero) from 3600 on: 75 gives "01:15", 3725 "1:02:05".
QString VLTimeString(qint64 seconds);
// The text unchanged below 21 characters; otherwise its first 20 characters and "...".
QString VLTruncatedString(const QString& text);
