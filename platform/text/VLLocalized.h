#pragma once

#include <QString>

// The program's localisation lookup: the English text is the key. Texts shown to the user pass
// through it; the English text is returned where no translation is installed.
QString VLLocalized(const char* english);
