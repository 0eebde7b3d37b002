#pragma once

#include <QStringView>

// Whether `value` matches `pattern` as a whole, where "*" in the pattern matches any run of
// characters and "?" any one character; everything else matches only itself, case included.
bool VLWildcardMatch(QStringView pattern, QStringView value);
