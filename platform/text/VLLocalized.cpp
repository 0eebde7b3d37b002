/*
 * Asks Qt's installed translators, under the context "Vellicor".
 */
#include "VLLocalized.h"

#include <QCoreApplication>

QString VLLocalized(const char* english)
{
    return QCoreApplication::translate("Vellicor", english);
}
