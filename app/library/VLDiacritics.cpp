/*
 * Strips accents by decomposing the text and testing each code point's Unicode category, so a
 * letter without a decomposition, such as "ø", stays as it is.
 */
#include "VLDiacritics.h"

namespace
{

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

bool isMark(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

QString stringByStrippingDiacriticsFromString(const QString& text)
{
    if (isAscii(text))
        return text;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        // A surrogate pair is judged as one code point, because its halves have no mark category
        // of their own. Both units are kept or dropped together, and the extra increment steps
        // over the second.
        if (c.isHighSurrogate() && i + 1 < decomposed.size() &&
            decomposed.at(i + 1).isLowSurrogate()) {
            const char32_t codePoint = QChar::surrogateToUcs4(c, decomposed.at(i + 1));
            if (!isMark(codePoint))
                result.append(c).append(decomposed.at(i + 1));
            ++i;
            continue;
        }
        if (!isMark(c.unicode()))
            result.append(c);
    }
    return result;
}
