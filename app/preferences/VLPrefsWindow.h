#pragma once

#include <QIcon>
#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;
class VLUserDefaults;

// The preferences window: a row of pane icons along the top (the pane switcher) over the chosen
// pane. The pane shown last is remembered in the settings and shown again; the window's frame is
// kept under "Preferences". Main thread only.
class VLPrefsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit VLPrefsWindow(VLUserDefaults& defaults, QWidget* parent = nullptr);

    // Adds a pane with its switcher icon; the window owns `pane`. Returns its index.
    int addPane(const QIcon& icon, const QString& title, QWidget* pane);
    // Shows the pane at `index` and remembers it; out-of-range indexes show the first pane.
    void selectPane(int index);
    // Shows the pane shown last (the first one on a fresh account).
    void selectRecentPane();
    int selectedPane() const;
    int paneCount() const;
    QToolButton* paneButton(int index) const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void saveFrame();

    VLUserDefaults& mDefaults;
    QHBoxLayout* mToolbar;
    QButtonGroup* mButtons;
    QStackedWidget* mPanes;
};
