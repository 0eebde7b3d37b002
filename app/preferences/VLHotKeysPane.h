#pragma once

#include <QWidget>

class VLPrefsController;

// The preferences pane of the global hot keys: a recorder for each of the fourteen, grouped by
// what they do. It makes the recorders and hands them to the controller's outlets; the controller
// loads, stores and registers the combinations. How the pane reads follows the controller's
// hot-key registry: where the desktop binds the hot keys, the recorders show the keys it assigned
// and a note says where the desktop changes them; where it offers none, each row shows the
// command to bind in the desktop's keyboard settings. Main thread only.
class VLHotKeysPane : public QWidget
{
    Q_OBJECT
public:
    explicit VLHotKeysPane(VLPrefsController& controller, QWidget* parent = nullptr);
};
