#pragma once

#include <QString>
#include <QStringList>

// What a modal alert shows.
struct VLAlertRequest {
    enum class Style { Warning, Informational, Critical };
    Style style = Style::Warning;
    QString title;
    QString text;
    QStringList buttons{QStringLiteral("OK")}; // the first is the default button
    QString iconName;                          // an image resource name; empty: the style's icon
    bool showsSuppressionButton = false;       // the "do not show again" check box
};

// How the user closed it: the index of the button pressed (0 = first) and the check box.
struct VLAlertResponse {
    int button = 0;
    bool suppressed = false;
};

// What an open-file panel asks for.
struct VLOpenPanelRequest {
    QString title;
    QString directory;
    QStringList fileTypes;      // extensions without the dot; empty: any file
    QString fileTypesName;      // what files of those types are called ("Library files")
    bool chooseFolders = false; // a folder is chosen instead of a file
};
