/*
 * Turns the arguments into texts first, then fills the format in one pass from left to right, so
 * percent signs inside an inserted argument are not read as directives.
 */
#include "VLFormat.h"

#include <QStringList>

QString VLTextForm(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("(null)");
    // QVariant itself would spell a bool "true" or "false".
    if (v.typeId() == QMetaType::Bool)
        return VLTextForm(v.toBool());
    return v.toString();
}

namespace vl_detail
{

QString formatWith(const QString& format, const QStringList& args)
{
    QString out;
    out.reserve(format.size() + 16 * args.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%' || i + 1 >= format.size()) {
            out.append(c);
            continue;
        }
        const QChar d = format.at(i + 1);
        if (d == u'%') {
            out.append(u'%');
            ++i;
        } else if ((d == u'@' || d == u'd') && next < args.size()) {
            out.append(args.at(next++));
            ++i;
        } else {
            // Copies the percent sign alone; the next round copies the character after it.
            out.append(c);
        }
    }
    return out;
}

} // namespace vl_detail
