/*
 * Turns a number of seconds or a long string into short display text, from the argument alone.
 */
#include "VLTextHelpers.h"

QString VLTimeString(qint64 seconds)
{
    if (seconds < 1)
        return QStringLiteral("--:--");
    const qint64 h = seconds / 3600;
    // The hours come off first: 3725 % 3600 is 125, so 02 and 05.
    const QString ms = QStringLiteral("%1:%2")
                           .arg((seconds % 3600) / 60, 2, 10, QChar(u'0'))
                           .arg(seconds % 60, 2, 10, QChar(u'0'));
    return h > 0 ? QString::number(h) + u':' + ms : ms;
}

QString VLTruncatedString(const QString& text)
{
    // A cut text is 23 characters long.
    return text.size() < 21 ? text : text.left(20) + QStringLiteral("...");
}
