#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <functional>

class QAction;

// The title-bar pop-up button: a menu of tagged items of which one is selected. Drawn as the
// arrow "titleBarPopup.png" followed by the selected item's title in 90 % white. A click calls
// the will-pop-up hook, then shows the menu; choosing an item selects it and emits
// itemSelected. Main thread only.
class VLPopUpButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit VLPopUpButton(QWidget* parent = nullptr);

    // Replaces the menu; the button takes ownership. The first item is selected.
    void setMenu(QMenu* menu);
    QMenu* menu() const { return mMenu; }
    int numberOfItems() const;
    void selectItemAtIndex(int index);
    // Selects the first item with `tag`; false (and no change) when there is none.
    bool selectItemWithTag(int tag);
    int indexOfSelectedItem() const { return mSelected; }
    QAction* selectedItem() const;
    QString titleOfSelectedItem() const;

    // Called just before the menu shows (the program's pop-up-will-pop-up notice).
    void setWillPopUpHandler(std::function<void()> handler) { mWillPopUp = std::move(handler); }

    QSize sizeHint() const override;

signals:
    void itemSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void popUp();

    QPointer<QMenu> mMenu;
    int mSelected = -1;
    std::function<void()> mWillPopUp;
};
