#pragma once

#include <QString>
#include <stdexcept>
#include <string>

// A request to the media player that failed: the player is not running, an object it names is
// gone (a deleted playlist or track), an element is beyond its list, or the player refused the
// request. Every call of the scripting model (VLPlayerApplication and the objects it hands out)
// may throw it; VLPlayer catches it, logs it and answers the operation's neutral value.
class VLScriptingError : public std::runtime_error
{
public:
    explicit VLScriptingError(const QString& description)
        : std::runtime_error(description.toStdString())
    {
    }

    QString description() const { return QString::fromUtf8(what()); }
};
