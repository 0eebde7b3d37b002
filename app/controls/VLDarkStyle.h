#pragma once

#include <QString>

// The program's dark look for its ordinary windows (preferences, feedback, log, import
// progress): a style sheet set on the window, which its children inherit.
const QString& VLDarkStyleSheet();
