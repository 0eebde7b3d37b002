/*
 * Walks both texts once and, on a mismatch, returns to the latest star only, so no recursion is
 * needed.
 */
#include "VLWildcard.h"

bool VLWildcardMatch(QStringView pattern, QStringView value)
{
    qsizetype p = 0;
    qsizetype v = 0;
    qsizetype starP = -1; // position after the last "*" seen
    qsizetype starV = 0;  // where the value stood when it was seen
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = ++p;
            starV = v;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == value[v])) {
            ++p;
            ++v;
        } else if (starP >= 0) {
            // Lets the star take one more character: "*ab" against "aab" fails at index 1, then
            // matches from there.
            p = starP;
            v = ++starV;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
