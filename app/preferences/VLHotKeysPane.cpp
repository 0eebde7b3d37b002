/*
 * Lays out the hot-key preferences as titled groups of rows and fills the controller's recorder
 * outlets on the way. The constructor asks the hot-key registry once how the desktop binds keys,
 * and that one answer decides both what addSection() puts in each row and which note noteText()
 * puts below the groups. The recorders are made in every case, so the controller finds its outlets
 * set even where the rows show commands instead. Each row also carries a hidden label that appears
 * while its recorder reports a message.
 */
#include "VLHotKeysPane.h"

#include "VLPrefsController.h"
#include "hotkeys/VLHotKeyCenter.h"
#include "hotkeys/VLShortcutRecorder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

using Binding = VLHotKeyCenter::Binding;

// Ties a recorder outlet of the controller to the hot key's name, from which the row's description
// and command are looked up. The outlet is a pointer to member, so one loop can fill any of them.
struct Row {
    VLShortcutRecorder* VLPrefsController::*outlet;
    const char* name;
};

// A titled group with a recorder for each row, made into the controller's outlets. Where the
// desktop offers no global hot keys, the row shows the command to bind in the recorder's place.
void addSection(QVBoxLayout* pane, const QString& title, std::initializer_list<Row> rows,
                VLPrefsController& controller, Binding binding)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    // The descriptions take the spare width, which lines the recorders or commands up at the
    // right.
    grid->setColumnStretch(0, 1);
    int line = 0;
    for (const Row& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        auto* recorder = new VLShortcutRecorder;
        recorder->setMinimumWidth(190);
        controller.*row.outlet = recorder;
        auto* label = new QLabel(VLPrefsController::hotKeyDescription(name));
        grid->addWidget(label, line, 0);
        if (binding == Binding::None) {
            // Kept for the setting, out of sight: nothing would fire it.
            recorder->setParent(box);
            // Being left out of the grid, the recorder gets no parent from the layout; the group
            // box has to be made its owner by hand.
            recorder->hide();
            auto* command = new QLineEdit(VLPrefsController::hotKeyCommand(name));
            command->setObjectName(QStringLiteral("hotKeyCommand"));
            command->setReadOnly(true);
            command->setMinimumWidth(230);
            label->setBuddy(command);
            grid->addWidget(command, line, 1);
        } else {
            label->setBuddy(recorder);
            grid->addWidget(recorder, line, 1);
        }
        ++line;
        // The field's refusal, whole, under its row while the field shows it.
        auto* refusal = new QLabel;
        refusal->setObjectName(QStringLiteral("refusal"));
        refusal->setWordWrap(true);
        refusal->setStyleSheet(QStringLiteral("color: rgb(235, 110, 90);"));
        refusal->hide();
        // Spans both columns, so that a long message wraps over the full width of the group.
        grid->addWidget(refusal, line, 0, 1, 2);
        ++line;
        // The label is the connection's context object, so the connection ends with it and the
        // lambda never writes to a deleted label.
        QObject::connect(recorder, &VLShortcutRecorder::messageChanged, refusal,
                         [refusal](const QString& message) {
                             refusal->setText(message);
                             refusal->setVisible(!message.isEmpty());
                         });
    }
    pane->addWidget(box);
}

// Where the user changes the keys that the desktop bound.
QString desktopShortcutSettings()
{
    // The variable may hold a list such as "ubuntu:GNOME", so the names are searched for inside it
    // rather than compared with the whole.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (desktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return VLHotKeysPane::tr("System Settings, Keyboard, Shortcuts");
    if (desktop.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return VLHotKeysPane::tr("Settings, Keyboard, Keyboard Shortcuts");
    return VLHotKeysPane::tr("the desktop's keyboard shortcut settings");
}

QString noteText(Binding binding)
{
    switch (binding) {
    case Binding::Desktop:
        // The place is filled in after translation, so the lookup sees the text with its %1 and a
        // translation may move it.
        return VLHotKeysPane::tr("Your desktop binds these hot keys; the keys shown are the ones "
                                 "it assigned. Change them in %1.")
            .arg(desktopShortcutSettings());
    case Binding::None:
        return VLHotKeysPane::tr(
            "This desktop offers programs no global hot keys (it has no shortcuts portal). Bind "
            "the commands above to keys in its keyboard settings, as custom shortcuts: each runs "
            "its action in Vellicor.");
    // Leaves the switch for the return below, which also serves as the function's result for a
    // value outside the cases.
    case Binding::Program:
        break;
    }
    return VLHotKeysPane::tr("The hot keys work whatever program is in front. Click a field and "
                             "type the combination; Backspace empties it.");
}

} // namespace

VLHotKeysPane::VLHotKeysPane(VLPrefsController& c, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hotKeysPane"));
    // Read once, so the registry outlet must be set before the pane is made; without a registry
    // the pane reads as if the program bound the keys itself.
    const Binding binding = c.hotKeyCenter ? c.hotKeyCenter->binding() : Binding::Program;
    auto* layout = new QVBoxLayout(this);
    using P = VLPrefsController;
    // The three groups hold 6, 5 and 3 rows, the fourteen hot keys. A recorder added to the
    // controller needs a row here, or its outlet stays null.
    addSection(layout, tr("Playback"),
               {{&P::playKeyRecorder, "PlayPause"},
                {&P::nextKeyRecorder, "NextTrack"},
                {&P::prevKeyRecorder, "PrevTrack"},
                {&P::stopKeyRecorder, "Stop"},
                {&P::shuffleKeyRecorder, "Shuffle"},
                {&P::repeatKeyRecorder, "Repeat"}},
               c, binding);
    addSection(layout, tr("Volume and rating"),
               {{&P::volUpKeyRecorder, "VolumeUp"},
                {&P::volDownKeyRecorder, "VolumeDown"},
                {&P::muteKeyRecorder, "Mute"},
                {&P::ratingUpKeyRecorder, "RatingUp"},
                {&P::ratingDownKeyRecorder, "RatingDown"}},
               c, binding);
    // The name need not resemble the outlet: nowPlayingKeyRecorder belongs to the hot key "Info".
    addSection(layout, tr("Windows"),
               {{&P::vellicorKeyRecorder, "Vellicor"},
                {&P::nowPlayingKeyRecorder, "Info"},
                {&P::iTunesKeyRecorder, "iTunes"}},
               c, binding);
    auto* note = new QLabel(noteText(binding));
    note->setObjectName(QStringLiteral("paneNote"));
    note->setWordWrap(true);
    // In line with the sections' rows.
    note->setContentsMargins(18, 0, 18, 4);
    layout->addWidget(note);
    // Takes up the height left over, which keeps the groups together at the top.
    layout->addStretch();
}
