#pragma once

#include <QWidget>

class VLPrefsController;

// The preferences pane of the global hot keys: a recorder for each of the fourteen, grouped by
// what they do. It makes the recorders and hands them to the controller's outlets; the controller
// loads, stores and registers the combinations. Main thread only.
class VLHotKeysPane : public QWidget
{
    Q_OBJECT
public:
    explicit VLHotKeysPane(VLPrefsController& controller, QWidget* parent = nullptr);
};
