/*
 * Turns alert and panel requests into Qt dialogs that run their own event loop, and turns the way
 * they closed into plain values. Each request first asks VLModalSession whether the program is
 * quitting and, if so, answers as cancelled without showing anything. The message box and the file
 * panel register a session while they run, so a terminate request can reject them from outside.
 */
#include "VLQtAlerts.h"

#include "application/VLModalSession.h"
#include "images/VLImages.h"
#include "text/VLLocalized.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace
{

void bringProgramToFront()
{
    if (QWidget* window = QApplication::activeWindow())
        window->raise();
}

} // namespace

VLAlertResponse VLQtAlerts::runAlert(const VLAlertRequest& request)
{
    if (VLModalSession::isEnding())
        return {};
    bringProgramToFront();
    QMessageBox box;
    box.setWindowTitle(request.title);
    // The title in bold over the text, as a message and its explanation.
    box.setTextFormat(Qt::RichText);
    // The box reads its text as HTML, so the title is escaped; otherwise a title such as "A <b> C"
    // would lose a part to markup.
    box.setText(QStringLiteral("<b>%1</b>").arg(request.title.toHtmlEscaped()));
    box.setInformativeText(request.text);
    switch (request.style) {
    case VLAlertRequest::Style::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case VLAlertRequest::Style::Informational:
        box.setIcon(QMessageBox::Information);
        break;
    case VLAlertRequest::Style::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    // A question of the program's own carries its icon.
    const QString iconName =
        request.iconName.isEmpty() && request.style == VLAlertRequest::Style::Informational
            ? QStringLiteral("NSApplicationIcon")
            : request.iconName;
    if (!iconName.isEmpty()) {
        const QPixmap icon = VLImages::pixmapNamed(iconName);
        // A name with no image leaves the style's icon in place. The scaling keeps the
        // proportions: 128 by 64 pixels become 64 by 32.
        if (!icon.isNull())
            box.setIconPixmap(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // Kept in the order of the request, because the position in this list is the index that the
    // response reports.
    std::vector<QAbstractButton*> buttons;
    for (const QString& title : request.buttons)
        buttons.push_back(box.addButton(title, buttons.empty() ? QMessageBox::AcceptRole
                                                               : QMessageBox::RejectRole));
    if (!buttons.empty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    QCheckBox* suppress = nullptr;
    // Wide enough that a few lines of text do not wrap into a narrow column.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(380, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    if (request.showsSuppressionButton) {
        suppress = new QCheckBox(VLLocalized("Do not show this message again"));
        box.setCheckBox(suppress);
    }
    {
        // The callback refers to the box, so the session must close before the box goes. If this
        // is the outermost session, work waiting in whenNoneOpen runs at the closing brace, before
        // the answer is read.
        const VLModalSession shown([&box] { box.reject(); });
        box.exec();
    }
    VLAlertResponse response;
    // With the buttons "Replace" and "Cancel", a click on "Cancel" gives 1. When no button
    // matches, as after a reject from cancelAll, the index stays 0.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            response.button = int(i);
    response.suppressed = suppress && suppress->isChecked();
    return response;
}

// The types "m3u" and "pls" under the name "Playlists" give "Playlists (*.m3u *.pls)". Both parts
// are put in by one arg call, so a "%2" inside the name is not taken for a placeholder.
QStringList VLQtAlerts::nameFilters(const VLOpenPanelRequest& request)
{
    if (request.fileTypes.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& type : request.fileTypes)
        patterns.append(QStringLiteral("*.") + type);
    const QString name =
        request.fileTypesName.isEmpty() ? VLLocalized("Files") : request.fileTypesName;
    return {QStringLiteral("%1 (%2)").arg(name, patterns.join(u' ')), VLLocalized("All files (*)")};
}

std::optional<QString> VLQtAlerts::runOpenPanel(const VLOpenPanelRequest& request)
{
    if (VLModalSession::isEnding())
        return std::nullopt;
    bringProgramToFront();
    if (request.chooseFolders) {
        const QString folder =
            QFileDialog::getExistingDirectory(nullptr, request.title, request.directory);
        return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    }
    QFileDialog panel(nullptr, request.title, request.directory);
    panel.setNameFilters(nameFilters(request));
    panel.setFileMode(request.chooseFolders ? QFileDialog::Directory : QFileDialog::ExistingFile);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setOption(QFileDialog::ShowDirsOnly, request.chooseFolders);
    int result = QDialog::Rejected;
    {
        // The same arrangement as in runAlert: cancelAll rejects the panel, exec returns, and the
        // session closes while the panel still exists.
        const VLModalSession shown([&panel] { panel.reject(); });
        result = panel.exec();
    }
    const QStringList chosen = panel.selectedFiles();
    // The result has to be checked as well as the list, since a cancelled panel can still report a
    // selected path.
    if (result != QDialog::Accepted || chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return chosen.front();
}
