#pragma once

#include <QString>

// `text` without its diacritics: a text that ASCII can hold comes back unchanged; any other is
// decomposed (Unicode NFD) and loses every mark character. "Café" gives "Cafe".
QString stringByStrippingDiacriticsFromString(const QString& text);
