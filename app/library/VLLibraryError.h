#pragma once

#include <QString>

// Why a library file could not be used: code -1 in the program's own error domain, with a text.
struct VLLibraryError {
    static inline const QString Domain = QStringLiteral("org.vellicor.library");

    int code = 0;
    QString domain;
    QString description;
};
