#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// A feedback report as the user sends it: what they typed, the program's, library's, Qt's and
// system's versions and the last lines of the log, with nothing private in it (the user's name
// and home folder, e-mail addresses, and whatever follows a password, token, secret or key in a
// line are replaced).
class VLFeedbackReport
{
public:
    struct Versions {
        QString program;
        QString library;
    };

    // The report's text; `logLines` are quoted oldest first, the last 40 of them.
    static QString compose(const QString& message, const Versions& versions,
                           const QStringList& logLines);
    // `text` with the private parts replaced.
    static QString scrubbed(const QString& text);
    // A mailto: address whose body is `report` (no recipient: the user chooses).
    static QUrl mailURL(const QString& report);
};
