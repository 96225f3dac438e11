/*
 * Builds the shortcuts page once, in its constructor, from the lists in KeyboardSettingsContent.
 * Whether the shortcut back-end is available decides its form: with one, each global shortcut gets
 * a recorder whose signals update the line under its row; without one, a notice comes first and
 * each row offers a command to copy. The popover's own keys follow in both cases and are for
 * reading only.
 */
#include "Tivani/Settings/KeyboardSettingsView.h"

#include "Tivani/ClipboardProvider.h"
#include "Tivani/Settings/KeyCombo.h"
#include "Tivani/Settings/KeyboardSettingsContent.h"
#include "Tivani/Settings/ShortcutRecorder.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Settings/OrvoRowWithControl.h"
#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "RoridoDizi/L10n.h"
#include "platform/shortcuts/GlobalShortcuts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orvo::app {
namespace {

QString heldElsewhereText() {
    return core::L10n::text(QStringLiteral("Estas teclas já são usadas por outro programa."),
                            QStringLiteral("These keys are held by another program."));
}

// Shown when a recorder refuses keys that lack a modifier.
QString withoutModifierText() {
    return core::L10n::text(
        QStringLiteral("Inclua Ctrl, Alt ou Super: uma tecla sozinha seria tirada do que você "
                       "digita em todos os programas."),
        QStringLiteral("Include Ctrl, Alt or Super: a key alone would be taken from your typing "
                       "in every program."));
}

QString noticeText() {
    return core::L10n::text(
        QStringLiteral("Esta área de trabalho não deixa os aplicativos gravarem atalhos globais. "
                       "Crie-os nas configurações de teclado dela, com os comandos abaixo."),
        QStringLiteral("This desktop does not let applications set global shortcuts. Add them "
                       "in its own keyboard settings, with the commands below."));
}

} // namespace

// The row's subtitle, the tooltip and the copied text all come from here, so they can't differ.
// The name is appended without quoting, which suits names of plain letters: "quickEntry" gives
// "orvo-calendar --action quickEntry".
QString KeyboardSettingsView::command(const QString& name) {
    return QStringLiteral("orvo-calendar --action ") + name;
}

KeyboardSettingsView::KeyboardSettingsView(platform::GlobalShortcuts& shortcuts,
                                           ClipboardProviding& clipboard, QWidget* parent)
    : kit::OrvoSettingsPage(parent), shortcuts_(shortcuts), clipboard_(clipboard) {
    // Blocks appear in the order they are added, so the notice has to precede the global rows it
    // explains.
    if (!shortcuts_.backend().isAvailable())
        addBlock(makeNotice());
    addBlock(makeGlobalSection());
    addBlock(makeLocalSection());
}

QWidget* KeyboardSettingsView::makeNotice() {
    auto* section = new kit::OrvoSection;
    auto* text = new QLabel(noticeText());
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    section->addRow(text);
    // Set only on this path, so notice() stays null on a page with recorders.
    notice_ = section;
    return section;
}

QWidget* KeyboardSettingsView::makeGlobalSection() {
    auto* section = new kit::OrvoSection(Strings::Settings::Keyboard::GlobalShortcuts::title());
    // Asked once for the whole section: the rows are all recorders or all commands, and they keep
    // that form for the life of the page.
    const bool recordable = shortcuts_.backend().isAvailable();
    for (const GlobalShortcutItem& item : KeyboardSettingsContent::global()) {
        auto* row = recordable ? makeRecorderRow(item.title, item.name)
                               : makeCommandRow(item.title, item.name);
        // Kept in the order of KeyboardSettingsContent::global(), so the row at index 2 belongs to
        // the item at index 2.
        globalRows_.append(row);
        section->addRow(row);
    }
    return section;
}

kit::OrvoRowWithControl* KeyboardSettingsView::makeRecorderRow(const QString& title,
                                                               const QString& name) {
    auto* recorder = new ShortcutRecorder(shortcuts_, name);
    auto* row = new kit::OrvoRowWithControl(title, std::nullopt, recorder);
    // Keys may already have been refused before the page was built, so the line is set now and not
    // only after a recording.
    showHeldElsewhere(row, name);
    // The signal's bool is ignored and the registry is asked again. With the row as context, the
    // connection ends when the row is destroyed, so the captured pointer isn't used after that.
    connect(recorder, &ShortcutRecorder::recorded, row,
            [this, row, name](bool) { showHeldElsewhere(row, name); });
    // This line takes the place of any earlier one and stays until the next recorded signal, when
    // showHeldElsewhere replaces or clears it.
    connect(recorder, &ShortcutRecorder::refusedWithoutModifier, row,
            [row] { row->label()->setSubtitle(withoutModifierText()); });
    return row;
}

// Sets the line in both directions: a name among the refused ones gets the text, and any other
// name gets none, which also clears a line left from an earlier attempt.
void KeyboardSettingsView::showHeldElsewhere(kit::OrvoRowWithControl* row, const QString& name) {
    const bool held = shortcuts_.refused().contains(name);
    row->label()->setSubtitle(held ? std::optional<QString>(heldElsewhereText()) : std::nullopt);
}

kit::OrvoRowWithControl* KeyboardSettingsView::makeCommandRow(const QString& title,
                                                              const QString& name) {
    auto* copy =
        new QPushButton(core::L10n::text(QStringLiteral("Copiar"), QStringLiteral("Copy")));
    copy->setToolTip(command(name));
    // The name is captured by value, because the click comes long after the caller's string may be
    // gone.
    connect(copy, &QPushButton::clicked, this, [this, name] { clipboard_.setText(command(name)); });
    auto* row = new kit::OrvoRowWithControl(title, command(name), copy);
    // Lets the command be selected with the mouse as well, beside the copy button.
    row->label()->subtitleLabel()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return row;
}

// Each row holds one KeyCombo per alternative, side by side: the row for the next year shows two,
// of three caps each.
QWidget* KeyboardSettingsView::makeLocalSection() {
    auto* section = new kit::OrvoSection(Strings::Settings::Keyboard::LocalShortcuts::title());
    for (const LocalShortcutItem& item : KeyboardSettingsContent::local()) {
        auto* combos = new QWidget;
        auto* layout = new QHBoxLayout(combos);
        layout->setContentsMargins(0, 0, 0, 0);
        // Wider than the 2 pixels between caps of one combination, so that alternatives read as
        // separate.
        layout->setSpacing(6);
        for (const QString& keys : item.keys)
            layout->addWidget(new KeyCombo(keys));
        section->addRow(new kit::OrvoRowWithControl(item.title, std::nullopt, combos));
    }
    return section;
}

} // namespace orvo::app
