#pragma once

#include <QString>

// "--:--" below 1 second; otherwise "mm:ss", with the hours in front from 3600 on
// (5 -> "00:05", 75 -> "01:15", 3600 -> "1:00:00", 3725 -> "1:02:05").
QString timeString(qint64 seconds);

// Unchanged below 21 characters; otherwise the first 20 followed by "...".
QString truncatedString(const QString& text);
