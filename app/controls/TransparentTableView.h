#pragma once

#include <QTableView>
#include <functional>

// The track list's table: background 11.5 % white, a 1-point line of 20 % white along the top
// of every row but the first, a dark selection, skinned scroll bar. A right-button press, or a
// left press with a modifier held, selects exactly the row under the mouse and calls the
// context-menu handler with the event. Main thread only.
class TransparentTableView : public QTableView
{
    Q_OBJECT
public:
    explicit TransparentTableView(QWidget* parent = nullptr);

    using MenuHandler = std::function<void(QMouseEvent* event)>;
    void setMenuHandler(MenuHandler handler) { mMenuHandler = std::move(handler); }

    // The column whose identifier is `identifier` (set with setColumnIdentifier), or -1.
    int columnWithIdentifier(const QString& identifier) const;
    void setColumnIdentifier(int column, const QString& identifier);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    MenuHandler mMenuHandler;
    QStringList mIdentifiers;
};
