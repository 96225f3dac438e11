/*
 * Builds the appearance page section by section, each row working directly on one setting of the
 * model or on the kit's preferences. The constructor lays out the fixed rows and leaves the two
 * notch rows to addNotchRows(), which also subscribes to the screen's state. From then on the
 * screen decides whether those two rows show, while the detectNotch setting governs whether the
 * width row is enabled.
 */
#include "Tivani/Settings/AppearanceSettingsView.h"

#include "Tivani/Settings/AppearanceSettingsModel.h"
#include "Tivani/Settings/RxSettingBindings.h"
#include "Tivani/Settings/SettingsSliderRow.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/Appearance/OrvoAppearanceRow.h"
#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"
#include "RoridoDizi/L10n.h"

#include <QPointer>

namespace orvo::app {
namespace {

using core::L10n;

// Shared by the text size rows and the calendar size row, so a change here moves them all except
// the menu bar row, which passes a range of its own.
const SettingsSliderRange textSizes{1.0, 1.6, 13};

QString textSizeTitle() {
    return L10n::text(QStringLiteral("Tamanho do texto"), QStringLiteral("Text size"));
}

// The row receives the setting's address, so the setting must outlive the row.
SettingsSliderRow* textSizeRow(RxSetting<double>& setting, SettingsSliderRange range = textSizes) {
    return new SettingsSliderRow(textSizeTitle(), range, &setting,
                                 QStringLiteral("textformat.size.smaller"),
                                 QStringLiteral("textformat.size.larger"));
}

} // namespace

AppearanceSettingsView::AppearanceSettingsView(AppearanceSettingsModel& model,
                                               kit::OrvoPreferences& kitPreferences,
                                               platform::rx::Observable<bool> screenHasNotch,
                                               QWidget* parent)
    : kit::OrvoSettingsPage(parent), model_(model) {
    // Rows point at members of model_ rather than at copies, so the model must also stay at the
    // same address while the page exists.
    auto* look = new kit::OrvoSection;
    look->addRow(new kit::OrvoAppearanceRow(kitPreferences));
    look->addRow(new SettingsSliderRow(
        Strings::Settings::Appearance::transparency(), {0, 5, 6}, &model_.transparency,
        QStringLiteral("cube.transparent.fill"), QStringLiteral("cube.transparent")));
    addBlock(look);

    auto* accessibility = new kit::OrvoSection(Strings::Settings::Appearance::accessibility());
    accessibility->addRow(textSizeRow(model_.textScaling));
    addBlock(accessibility);

    auto* menuBar = new kit::OrvoSection(Strings::Settings::menuBar());
    // This range starts at 1.2, not 1.0, in step with the 1.2 that AppearanceSettingsModel gives
    // this setting; change the two together.
    menuBar->addRow(textSizeRow(model_.menuBarTextScaling, {1.2, 1.6, 13}));
    addBlock(menuBar);

    auto* calendar = new kit::OrvoSection(Strings::Settings::calendar());
    calendar->addRow(new SettingsSliderRow(
        L10n::text(QStringLiteral("Tamanho do calendário"), QStringLiteral("Calendar size")),
        textSizes, &model_.calendarScaling, QStringLiteral("minus.magnifyingglass"),
        QStringLiteral("plus.magnifyingglass")));
    calendar->addRow(textSizeRow(model_.calendarTextScaling));
    addBlock(calendar);

    auto* nextEvent = new kit::OrvoSection(Strings::Settings::nextEvent());
    nextEvent->addRow(textSizeRow(model_.nextEventTextScaling));
    nextEvent->addRow(new SettingsSliderRow(
        L10n::text(QStringLiteral("Largura"), QStringLiteral("Width")), {10, 50, 13},
        &model_.nextEventLength, QStringLiteral("character.textbox"),
        QStringLiteral("textformat.abc")));
    // The stream is moved away here, so nothing after this call may use the parameter. The notch
    // rows join the section last, below the ordinary width.
    addNotchRows(nextEvent, std::move(screenHasNotch));
    addBlock(nextEvent);
}

// Screens on Linux report no camera housing, so the rows stay hidden there; they are kept
// for the stored settings' sake and for a screen that reports one.
void AppearanceSettingsView::addNotchRows(kit::OrvoSection* section,
                                          platform::rx::Observable<bool> screenHasNotch) {
    auto* detectNotch =
        new kit::OrvoToggleRow(Strings::Settings::NextEvent::detectNotch(), std::nullopt, false);
    RxSettingBindings::bind(detectNotch, model_.detectNotch);
    section->addRow(detectNotch);
    // Both row pointers are set before the subscription below, because the stream can deliver the
    // current state while subscribing and the handler uses both.
    detectNotchRow_ = detectNotch;
    notchLengthRow_ = new SettingsSliderRow(
        L10n::text(QStringLiteral("Largura com notch"), QStringLiteral("Width with a notch")),
        {0, 24, 13}, &model_.notchLength, QStringLiteral("character.textbox"),
        QStringLiteral("textformat.abc"));
    // Enabling is separate from visibility: on a screen with a notch the width row can be visible
    // yet disabled while detection is off.
    RxSettingBindings::enable(notchLengthRow_, model_.detectNotch);
    section->addRow(notchLengthRow_);
    // The guarded pointer turns null once the page is destroyed, so a value that arrives late is
    // ignored.
    QPointer<AppearanceSettingsView> self(this);
    disposeBag_.insert(screenHasNotch.subscribe([self](bool hasNotch) {
        if (!self)
            return;
        RxSettingBindings::setRowVisible(self->detectNotchRow_, hasNotch);
        RxSettingBindings::setRowVisible(self->notchLengthRow_, hasNotch);
    }));
}

} // namespace orvo::app
