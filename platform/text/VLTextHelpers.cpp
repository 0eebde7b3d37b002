/*
 * Plain formatting for display, without translation or locale; lengths of text are counted in
 * QString's UTF-16 units.
 */
#include "VLTextHelpers.h"

QString timeString(qint64 seconds)
{
    if (seconds < 1)
        return QStringLiteral("--:--");
    const qint64 hours = seconds / 3600;
    // For 3725 the remainder after the hours is 125, which gives 2 minutes and leaves 5 seconds.
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar(u'0')).arg(rest, 2, 10, QChar(u'0'));
    return hours > 0 ? QString::number(hours) + u':' + minutesAndSeconds : minutesAndSeconds;
}

QString truncatedString(const QString& text)
{
    if (text.size() < 21)
        return text;
    return text.left(20) + QStringLiteral("...");
}
