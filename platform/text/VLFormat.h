#pragma once

#include <QString>
#include <QVariant>
#include <string>
#include <string_view>

// Text form of a value as it appears in formatted messages ("%@").
inline QString VLTextForm(const QString& s)
{
    return s;
}
inline QString VLTextForm(const char* s)
{
    return QString::fromUtf8(s);
}
inline QString VLTextForm(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline QString VLTextForm(const std::string& s)
{
    return QString::fromStdString(s);
}
inline QString VLTextForm(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
inline QString VLTextForm(int v)
{
    return QString::number(v);
}
inline QString VLTextForm(long v)
{
    return QString::number(v);
}
inline QString VLTextForm(long long v)
{
    return QString::number(v);
}
inline QString VLTextForm(unsigned v)
{
    return QString::number(v);
}
inline QString VLTextForm(unsigned long v)
{
    return QString::number(v);
}
inline QString VLTextForm(double v)
{
    return QString::number(v);
}
QString VLTextForm(const QVariant& v);

namespace vl_detail
{
QString formatWith(const QString& format, const QStringList& args);
}

// Fills a message format: each "%@" or "%d" takes the next argument's text form, "%%" is a
// literal percent sign. Missing arguments leave the directive as it stands.
template<typename... Args> QString VLFormat(const QString& format, const Args&... args)
{
    return vl_detail::formatWith(format, QStringList{VLTextForm(args)...});
}
