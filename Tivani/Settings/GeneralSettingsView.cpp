/*
 * Builds the general settings page, a stack of sections whose rows are tied to the settings of
 * GeneralSettingsModel. The constructor makes the sections once; small helpers create a row or a
 * button, and the bindings connect a row to its setting and make some rows depend on another
 * switch. From then on changes arrive through the settings' changed signals, and handlers write
 * back through the model. Showing the page refreshes the model first and then emits shown, on
 * which the calendar access rows read their status again.
 */
#include "Tivani/Settings/GeneralSettingsView.h"

#include "Tivani/Settings/CalendarAccessControl.h"
#include "Tivani/Settings/GeneralSettingsModel.h"
#include "Tivani/Settings/MapBlackListDialog.h"
#include "Tivani/Settings/MapBlackListViewModel.h"
#include "Tivani/Settings/RxSettingBindings.h"
#include "Tivani/Settings/SettingsStepper.h"
#include "Tivani/Settings/WeekdayChips.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/Mascot/OrvoOrvitoToggleRow.h"
#include "OrvoKit/Settings/OrvoButtonStyle.h"
#include "OrvoKit/Settings/OrvoPicker.h"
#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"
#include "OrvoKit/Texts/OrvoKitText.h"
#include "RoridoDizi/L10n.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace orvo::app {

using core::L10n;
using platform::calendarstore::AuthorizationStatus;
using platform::calendarstore::EntityType;
namespace S = Strings::Settings;
namespace bindings = RxSettingBindings;

namespace {

// The row starts from the setting's current value and is then bound to it. It is made without a
// parent, so the caller has to hand it to a section. The setting is taken by reference and belongs
// to the model.
kit::OrvoToggleRow* toggleRow(const QString& title, RxSetting<bool>& setting,
                              const std::optional<QString>& subtitle = std::nullopt) {
    auto* row = new kit::OrvoToggleRow(title, subtitle, setting.value());
    bindings::bind(row, setting);
    return row;
}

// Rows whose second line is written later, those for access and folders, pass an empty string here
// instead of leaving the subtitle out.
kit::OrvoRowWithControl* controlRow(const QString& title, QWidget* control,
                                    const std::optional<QString>& subtitle = std::nullopt) {
    return new kit::OrvoRowWithControl(title, subtitle, control);
}

QPushButton* smallButton(const QString& title) {
    auto* button = new QPushButton(title);
    kit::OrvoButtonStyle::setControlSize(button, kit::OrvoControlSize::small);
    return button;
}

// Turns a model's option list into value and title pairs for a picker, in the same order. T
// appears only in the return type and cannot be deduced, so callers name it. The two functions
// pick the fields because the option types call them differently: style, language, mode or id for
// the value, title or name for the text.
template <typename T, typename Options, typename Value, typename Title>
std::vector<std::pair<T, QString>> pairs(const Options& options, Value value, Title title) {
    std::vector<std::pair<T, QString>> result;
    for (const auto& option : options)
        result.emplace_back(value(option), title(option));
    return result;
}

// A status other than the two named reads as not allowed, so a value added to the enum later would
// also be shown that way.
QString accessState(AuthorizationStatus status) {
    switch (status) {
    case AuthorizationStatus::fullAccess:
        return L10n::text(QStringLiteral("Permitido"), QStringLiteral("Allowed"));
    case AuthorizationStatus::notDetermined:
        return L10n::text(QStringLiteral("Ainda não decidido"), QStringLiteral("Not decided yet"));
    default:
        return L10n::text(QStringLiteral("Não permitido"), QStringLiteral("Not allowed"));
    }
}

// The date-format picker: its options change with the calendar, so it is made anew then.
class DateFormatPicker : public QWidget {
public:
    // Listens to two signals: new options rebuild the picker, while a new style just moves the
    // selection. Both connections have this widget as context and end with it.
    explicit DateFormatPicker(GeneralSettingsModel& model) : model_(model) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Needs the layout made above, since rebuild adds the picker to it.
        rebuild();
        connect(&model_.dateFormatOptions, &RxSettingSignals::changed, this, [this] { rebuild(); });
        // A choice made in the picker also comes back this way: it sets the style, and the style's
        // change selects the position found for it. A style changed elsewhere takes the same path.
        connect(&model_.dateStyle, &RxSettingSignals::changed, this, [this] {
            if (picker_)
                picker_->setSelection(model_.dateFormatSelection());
        });
    }

private:
    // Replaces the picker as a whole. The first call finds a null pointer, which delete accepts;
    // later calls remove the old child, and the layout drops a deleted widget by itself, so one
    // picker remains.
    void rebuild() {
        delete picker_;
        std::vector<kit::OrvoPickerOption> options;
        const auto& formats = model_.dateFormatOptions.value();
        // An option's value is its position, not its style. Choosing the third title sends 2 to
        // setDateFormatSelection, which looks up the style there.
        for (std::size_t i = 0; i < formats.size(); ++i)
            options.push_back({QVariant(static_cast<int>(i)), formats[i].title});
        // The selection is worked out again from the stored style, so a style that moved from
        // position 3 to 2 in the new list stays selected.
        picker_ = new kit::OrvoPicker(std::move(options), model_.dateFormatSelection(), this);
        connect(picker_, &kit::OrvoPicker::chosen, this,
                [this](const QVariant& chosen) { model_.setDateFormatSelection(chosen.toInt()); });
        layout()->addWidget(picker_);
    }

    GeneralSettingsModel& model_;
    kit::OrvoPicker* picker_ = nullptr;
};

} // namespace

// The page keeps a reference to the model, which therefore has to outlive it. The kit's
// preferences are just passed on to the introduction's section.
GeneralSettingsView::GeneralSettingsView(GeneralSettingsModel& model,
                                         kit::OrvoPreferences& kitPreferences, QWidget* parent)
    : kit::OrvoSettingsPage(parent), model_(model) {
    // This section also creates the custom format's field and preview label, which
    // showCustomFormatPreview relies on.
    addBlock(menuBarSection());
    addBlock(nextEventSection());
    addBlock(attentionSection());
    addBlock(eventsSection());
    addBlock(calendarSection());
    addBlock(introductionSection(kitPreferences));
    addBlock(systemSection());
}

// The order matters: the model is read again before shown goes out, so listeners see fresh values.
// Qt also sends this event when a minimised window is restored, so the work here has to bear
// repeating.
void GeneralSettingsView::showEvent(QShowEvent* event) {
    kit::OrvoSettingsPage::showEvent(event);
    model_.refresh();
    Q_EMIT shown();
}

// Compares with the title as displayed, so the argument has to be in the current language and
// match exactly. The first match is returned if titles repeat, and null if there is none, as for a
// row that was left out.
kit::OrvoRowWithControl* GeneralSettingsView::row(const QString& title) const {
    for (auto* candidate : findChildren<kit::OrvoRowWithControl*>())
        if (candidate->label()->titleLabel()->text() == title)
            return candidate;
    return nullptr;
}

// Both forms of the row are bound to the same setting; they differ in the subtitle and in whether
// the switch can be used. Without a canRelaunch hook the first form is made.
kit::OrvoToggleRow* GeneralSettingsView::relaunchRow() {
    if (model_.canRelaunch())
        return toggleRow(
            S::MenuBar::launchAgent(), model_.launchAgent,
            L10n::text(QStringLiteral("Reabre o app se ele terminar inesperadamente (um serviço "
                                      "de usuário do systemd)."),
                       QStringLiteral("Reopens the app if it ends unexpectedly (a systemd user "
                                      "service).")));
    // Said where the switch is, rather than a switch that turns on and does nothing; one
    // already on can still be turned off.
    auto* row = toggleRow(
        S::MenuBar::launchAgent(), model_.launchAgent,
        L10n::text(QStringLiteral("Indisponível: esta sessão não tem um gerenciador de usuário do "
                                  "systemd para reabrir o app."),
                   QStringLiteral("Unavailable: this session has no systemd user manager to "
                                  "reopen the app.")));
    // Read once, while the page is being built.
    row->setEnabled(model_.launchAgent.value());
    return row;
}

// Several rows depend on others. The icon style follows the icon switch, and the lunar date, the
// date format and the custom format follow the date switch. The custom format row also depends on
// the date style, as a separate condition: with the date switched off and the custom pattern
// selected, the row is visible but disabled.
kit::OrvoSection* GeneralSettingsView::menuBarSection() {
    auto* section = new kit::OrvoSection(S::menuBar());
    section->addRow(toggleRow(S::MenuBar::autoLaunch(), model_.autoLaunch));
    section->addRow(toggleRow(L10n::text(QStringLiteral("Mostrar na barra de tarefas e abrir a "
                                                        "janela da agenda"),
                                         QStringLiteral("Show in taskbar and open the calendar "
                                                        "window")),
                              model_.showInDock));
    section->addRow(relaunchRow());
    // Trays tell nothing of a pointer resting on their items: no row for opening on hover.
    section->addRow(toggleRow(S::MenuBar::showIcon(), model_.showIcon));

    // These options are read once, when the section is built; the date formats below have a picker
    // that follows its list.
    const auto iconStyles = pairs<StatusItemIconStyle>(
        model_.iconStyleOptions.value(), [](const auto& option) { return option.style; },
        [](const auto& option) { return option.title; });
    auto* iconStyle =
        controlRow(L10n::text(QStringLiteral("Estilo do ícone"), QStringLiteral("Icon style")),
                   bindings::picker(iconStyles, model_.iconStyle));
    section->addRow(iconStyle);
    bindings::reveal(iconStyle, model_.showIcon);

    section->addRow(toggleRow(S::MenuBar::showDate(), model_.showDate));
    auto* lunarDate = toggleRow(S::MenuBar::showLunarDate(), model_.showLunarDate);
    section->addRow(lunarDate);
    bindings::enable(lunarDate, model_.showDate);
    auto* dateFormat =
        controlRow(L10n::text(QStringLiteral("Formato da data"), QStringLiteral("Date format")),
                   new DateFormatPicker(model_));
    section->addRow(dateFormat);
    bindings::enable(dateFormat, model_.showDate);

    // A row takes a single control, so the preview and the field share this container.
    auto* custom = new QWidget;
    auto* customLayout = new QHBoxLayout(custom);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->setSpacing(8);
    customFormatPreview_ = new QLabel;
    // A label guesses the format by default and could take a pattern holding tags for rich text.
    // Plain text shows the characters as typed.
    customFormatPreview_->setTextFormat(Qt::PlainText);
    customFormatField_ = new QLineEdit;
    customFormatField_->setFixedWidth(200);
    customFormatField_->setPlaceholderText(model_.dateFormatPlaceholder);
    bindings::bind(customFormatField_, model_.dateFormat);
    customLayout->addWidget(customFormatPreview_);
    customLayout->addWidget(customFormatField_);
    auto* customRow = controlRow(
        L10n::text(QStringLiteral("Formato personalizado"), QStringLiteral("Custom format")),
        custom);
    section->addRow(customRow);
    bindings::enable(customRow, model_.showDate);
    // Visible just for the style none, the one that stands for the custom pattern.
    auto showCustom = [this, customRow] {
        bindings::setRowVisible(customRow, model_.dateStyle.value() == platform::DateStyle::none);
    };
    // Called by hand once, because the signal below reports later changes and not the present
    // state. The connection's context is the row, so it ends when the row is deleted.
    showCustom();
    connect(&model_.dateStyle, &RxSettingSignals::changed, customRow, showCustom);
    // The preview follows the setting, not the text field, so a format changed from elsewhere
    // updates it too.
    connect(&model_.dateFormat, &RxSettingSignals::changed, customFormatPreview_,
            [this] { showCustomFormatPreview(); });
    showCustomFormatPreview();

    const std::vector<std::pair<StatusItemBackgroundStyle, QString>> backgrounds{
        {StatusItemBackgroundStyle::transparent, S::MenuBar::Background::transparent()},
        {StatusItemBackgroundStyle::outline, S::MenuBar::Background::outline()},
        {StatusItemBackgroundStyle::opaque, S::MenuBar::Background::opaque()}};
    section->addRow(controlRow(S::MenuBar::background(),
                               bindings::picker(backgrounds, model_.backgroundStyle)));
    return section;
}

// The label has to exist already; the first call comes from menuBarSection, after the label is
// made. The view model does the formatting, and the page just shows the result.
void GeneralSettingsView::showCustomFormatPreview() {
    customFormatPreview_->setText(model_.viewModel.customFormatPreview(model_.dateFormat.value()));
}

kit::OrvoSection* GeneralSettingsView::nextEventSection() {
    auto* section = new kit::OrvoSection(S::nextEvent());
    section->addRow(toggleRow(S::NextEvent::showNextEvent(), model_.showNextEvent));
    // The stepper works on two settings: nextEventRangeLabel supplies the text and has no input,
    // while nextEventRange holds the number that is changed, with 0 and 1440 as limits.
    section->addRow(controlRow(
        L10n::text(QStringLiteral("Procurar eventos"), QStringLiteral("Look for events")),
        new SettingsStepper(model_.nextEventRangeLabel, model_.nextEventRange, 0, 1440)));
    section->addRow(toggleRow(S::NextEvent::showNextEventTitle(), model_.showNextEventTitle));
    section->addRow(toggleRow(S::NextEvent::showFullScreenAlert(), model_.fullScreen));
    section->addRow(toggleRow(S::NextEvent::ignoreMaybe(), model_.ignoreMaybe));
    return section;
}

// The three switches are independent of one another: the start at five minutes can be set while
// both flashing and sound are off.
kit::OrvoSection* GeneralSettingsView::attentionSection() {
    auto* section = new kit::OrvoSection(S::NextEvent::grabAttention());
    section->addRow(toggleRow(S::NextEvent::GrabAttention::flashing(), model_.flashing));
    section->addRow(toggleRow(S::NextEvent::GrabAttention::sound(), model_.sound));
    section->addRow(toggleRow(S::NextEvent::GrabAttention::startAt5min(), model_.attentionAt5min));
    return section;
}

// One dependency exists among these rows: the all-day details follow the all-day events switch.
// The language picker is not tied to the natural language switch and can be set while that is off.
kit::OrvoSection* GeneralSettingsView::eventsSection() {
    auto* section = new kit::OrvoSection(S::events());
    section->addRow(toggleRow(S::Events::naturalLanguageInput(), model_.naturalLanguage));
    // The model fills this list once and keeps it const, so a copy taken here does not go stale.
    const auto languages = pairs<core::EventTitleParserLanguage>(
        model_.languageOptions, [](const auto& option) { return option.language; },
        [](const auto& option) { return option.title; });
    section->addRow(controlRow(L10n::text(QStringLiteral("Idioma"), QStringLiteral("Language")),
                               bindings::picker(languages, model_.naturalLanguageLanguage)));
    section->addRow(toggleRow(S::Events::showMap(), model_.showMap));
    auto* placesWithoutMap = smallButton(
        L10n::text(QStringLiteral("Lugares sem mapa…"), QStringLiteral("Places without map…")));
    // A click makes a new dialog with a view model of its own. The identity provider is static, so
    // it is shared by these dialogs and outlives them.
    connect(placesWithoutMap, &QPushButton::clicked, this, [this] {
        // Every opening starts from what is stored.
        static UUIDProvider identities;
        // Window-modal over the settings window, which outlives it; deletes itself once closed
        // and nobody awaits it.
        auto* window = new MapBlackListDialog(
            std::make_unique<MapBlackListViewModel>(model_.viewModel.localStorage(), identities,
                                                    model_.viewModel.scheduler()),
            this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowModality(Qt::WindowModal);
        // Unlike exec, open returns at once, and the click handler ends while the dialog is still
        // up. That is why the dialog lives on the heap and deletes itself on closing.
        window->open();
    });
    // The button carries the words, so the row has an empty title and cannot be looked up through
    // row by the button's text.
    section->addRow(controlRow(QString(), placesWithoutMap));
    section->addRow(toggleRow(S::Events::showFinishedEvents(), model_.showPastEvents));
    section->addRow(toggleRow(S::Calendar::showDeclinedEvents(), model_.showDeclinedEvents));
    section->addRow(toggleRow(S::Events::showOverdueReminders(), model_.showOverdueReminders));
    section->addRow(toggleRow(S::Events::showAllDayEvents(), model_.showAllDayEvents));
    auto* details = toggleRow(S::Events::showAllDayDetails(), model_.showAllDayDetails);
    section->addRow(details);
    // Tied to the all-day events switch, as details have nothing to describe while those events
    // are hidden.
    bindings::enable(details, model_.showAllDayEvents);
    section->addRow(toggleRow(S::Events::showRecurrenceIndicator(), model_.showRecurrence));
    section->addRow(toggleRow(S::Events::forceLocalTimeZone(), model_.forceLocalTimeZone));
    section->addRow(toggleRow(S::Events::showEventListSummary(), model_.showEventListSummary));
    section->addRow(toggleRow(S::Events::showAlerts(), model_.showStoreAlarms));
    // Again a label setting paired with a number setting, here limited to 0 through 31.
    section->addRow(
        controlRow(S::Events::showFutureEvents(),
                   new SettingsStepper(model_.futureEventsLabel, model_.futureEventsDays, 0, 31)));
    return section;
}

kit::OrvoSection* GeneralSettingsView::calendarSection() {
    auto* section = new kit::OrvoSection(S::calendar());
    // The chips receive the whole model and not one setting: weekdays is built without an input,
    // so a change has to be written by another way.
    section->addRow(controlRow(
        L10n::text(QStringLiteral("Dias destacados"), QStringLiteral("Highlighted days")),
        new WeekdayChips(model_)));
    // This stepper has no separate label setting. Its lower limit of 6 is also the value the model
    // gives weekCount at construction.
    section->addRow(
        controlRow(S::Calendar::weekCount(), new SettingsStepper(model_.weekCount, 6, 10)));
    section->addRow(toggleRow(S::Calendar::showMonthOutline(), model_.showMonthOutline));
    section->addRow(toggleRow(S::Calendar::showWeekNumbers(), model_.showWeekNumbers));
    section->addRow(toggleRow(S::Calendar::showLunarCalendar(), model_.showLunarCalendar));
    section->addRow(toggleRow(S::Calendar::preserveSelectedDate(), model_.preserveSelectedDate));
    section->addRow(toggleRow(S::Calendar::dateHoverOption(), model_.dateHoverOption));
    const std::vector<std::pair<EventDotsStyle, QString>> dots{
        {EventDotsStyle::none, S::Calendar::EventDots::none()},
        {EventDotsStyle::single_neutral, S::Calendar::EventDots::singleNeutral()},
        {EventDotsStyle::single_highlighted, S::Calendar::EventDots::singleHighlighted()},
        {EventDotsStyle::multiple, S::Calendar::EventDots::multiple()}};
    section->addRow(controlRow(S::Calendar::eventDots(), bindings::picker(dots, model_.eventDots)));
    const auto modes = pairs<CalendarViewMode>(
        model_.calendarAppViewModeOptions, [](const auto& option) { return option.mode; },
        [](const auto& option) { return option.title; });
    section->addRow(controlRow(S::Calendar::calendarAppViewMode(),
                               bindings::picker(modes, model_.calendarAppViewMode)));
    // With no application or just one there is nothing to choose, so the row is left out and
    // looking up its title through row gives null. The list is const, so deciding this once is
    // enough.
    if (model_.calendarAppOptions.size() >= 2) {
        const auto apps = pairs<CalendarApp>(
            model_.calendarAppOptions, [](const auto& option) { return option.id; },
            [](const auto& option) { return option.name; });
        section->addRow(controlRow(S::Calendar::defaultCalendarApp(),
                                   bindings::picker(apps, model_.defaultCalendarApp)));
    }
    return section;
}

kit::OrvoSection* GeneralSettingsView::introductionSection(kit::OrvoPreferences& kitPreferences) {
    auto* section = new kit::OrvoSection;
    section->addRow(new kit::OrvoOrvitoToggleRow(kitPreferences, true));
    // The kit has its own text table and is told the language explicitly, chosen here to match the
    // rest of the page. It is settled when the page is built.
    auto* review = smallButton(
        kit::text(kit::OrvoKitText::reviewIntroduction,
                  L10n::isPortuguese() ? kit::OrvoLanguage::pt : kit::OrvoLanguage::en));
    connect(review, &QPushButton::clicked, this, [this] { model_.reviewIntroduction(); });
    section->addRow(controlRow(
        L10n::text(QStringLiteral("Introdução"), QStringLiteral("Introduction")), review,
        L10n::text(QStringLiteral("Mostra de novo as boas-vindas, o acesso ao calendário e a "
                                  "escolha entre a barra de tarefas e a bandeja."),
                   QStringLiteral("Shows the welcome, calendar access and the taskbar or tray "
                                  "choice again."))));
    return section;
}

// Needs a calendar access control: the pointer is used unchecked, and systemSection calls this
// only when there is one. A single button serves both to allow and to revoke, depending on the
// status.
QWidget* GeneralSettingsView::accessRow(EntityType type) {
    CalendarAccessControl* access = model_.calendarAccess();
    auto* button = smallButton(QString());
    auto* row =
        controlRow(type == EntityType::event
                       ? L10n::text(QStringLiteral("Eventos"), QStringLiteral("Events"))
                       : L10n::text(QStringLiteral("Lembretes"), QStringLiteral("Reminders")),
                   button, QString());
    // Captured by value because the function is kept by the connections below, long after this
    // call has returned. The status is asked for on each run and not remembered.
    auto show = [access, type, row, button] {
        const AuthorizationStatus status = access->status(type);
        row->label()->setSubtitle(accessState(status));
        button->setText(status == AuthorizationStatus::fullAccess
                            ? L10n::text(QStringLiteral("Revogar"), QStringLiteral("Revoke"))
                            : L10n::text(QStringLiteral("Permitir"), QStringLiteral("Allow")));
    };
    // Fills in the subtitle and the button's text, both created empty above.
    show();
    // Asks for the opposite of the status at the moment of the click, not of what the button says.
    // Full access leads to a request for false; a status still undecided leads to a request for
    // true.
    connect(button, &QPushButton::clicked, row, [access, type, row, show] {
        const std::optional<QString> failure =
            access->setAccess(type, access->status(type) != AuthorizationStatus::fullAccess);
        // Has to run before the failure is added, because it rewrites the subtitle and would wipe
        // the reason. It also clears the reason left by an earlier click.
        show();
        // What is in force stays on the row, and why the click changed nothing follows it.
        if (failure)
            row->label()->setSubtitle(accessState(access->status(type)) + u'\n' + *failure);
    });
    // A decision made elsewhere (the introduction) shows when the page shows again.
    connect(this, &GeneralSettingsView::shown, row, show);
    return row;
}

// The access rows appear only with an access control; the folder rows and the desktop widgets do
// not depend on it.
kit::OrvoSection* GeneralSettingsView::systemSection() {
    auto* section = new kit::OrvoSection(
        L10n::text(QStringLiteral("Acesso ao calendário"), QStringLiteral("Calendar access")));
    CalendarAccessControl* access = model_.calendarAccess();
    if (access) {
        section->addRow(accessRow(EntityType::event));
        section->addRow(accessRow(EntityType::reminder));
    }
    // The calendar folder in use now, read once. It serves as the text when no folder is set and
    // as the value a chosen folder is compared with; without an access control it is empty.
    const QString runningFolder = access ? access->storeFolder() : QString();
    const QString ownFolder =
        L10n::text(QStringLiteral("A pasta do app"), QStringLiteral("The app's own folder"));
    // What sets one folder row apart from the other. The fallback is the text shown while the
    // setting is empty, and fromNextStart marks a folder whose change is announced as taking
    // effect at the next start. The setting belongs to the model and is not owned here.
    struct Folder {
        QString title;
        RxSetting<QString>* setting;
        QString fallback;
        bool fromNextStart;
    };
    const Folder folders[] = {
        {L10n::text(QStringLiteral("Pasta do calendário"), QStringLiteral("Calendar folder")),
         &model_.calendarFolder, runningFolder.isEmpty() ? ownFolder : runningFolder, true},
        {L10n::text(QStringLiteral("Pasta dos contatos"), QStringLiteral("Contacts folder")),
         &model_.contactsFolder, ownFolder, false},
    };
    // The handlers below outlive this loop and the array, so they copy the folder, the title and
    // the setting's pointer instead of referring to the loop variable.
    for (const Folder& folder : folders) {
        auto* choose =
            smallButton(L10n::text(QStringLiteral("Escolher…"), QStringLiteral("Choose…")));
        auto* row = controlRow(folder.title, choose, QString());
        RxSetting<QString>* setting = folder.setting;
        auto show = [row, setting, folder, runningFolder] {
            // With /a in use, an empty calendar setting shows /a, a setting of /a shows just that,
            // and /b shows /b followed by the note about the next start. The contacts row shows /b
            // without a note.
            QString subtitle = setting->value().isEmpty() ? folder.fallback : setting->value();
            if (folder.fromNextStart && !setting->value().isEmpty() &&
                setting->value() != runningFolder)
                subtitle += L10n::text(QStringLiteral(" (na próxima abertura)"),
                                       QStringLiteral(" (from the next start)"));
            row->label()->setSubtitle(subtitle);
        };
        show();
        // The subtitle follows the setting and not the click, so a folder changed by other means
        // shows up as well.
        connect(setting, &RxSettingSignals::changed, row, show);
        const QString title = folder.title;
        // When chooseFolder is set it takes the place of the system dialog, getting the same title
        // and starting folder.
        connect(choose, &QPushButton::clicked, row, [this, setting, title] {
            // The folder dialog runs its own loop over the settings window; the window and the
            // settings it writes to live as long as the application.
            const QString chosen =
                chooseFolder ? chooseFolder(title, setting->value())
                             : QFileDialog::getExistingDirectory(this, title, setting->value());
            // Cancelling the dialog gives an empty string, which has to leave the stored folder
            // alone; an empty setting would mean the fallback.
            if (!chosen.isEmpty())
                setting->set(chosen);
        });
        section->addRow(row);
    }
    auto* widgets = smallButton(L10n::text(QStringLiteral("Mostrar"), QStringLiteral("Show")));
    // The model decides what this does: the application's hook if there is one, otherwise the
    // launcher.
    connect(widgets, &QPushButton::clicked, this, [this] { model_.showDesktopWidgets(); });
    section->addRow(
        controlRow(L10n::text(QStringLiteral("Widgets na área de trabalho"),
                              QStringLiteral("Desktop widgets")),
                   widgets,
                   L10n::text(QStringLiteral("A agenda e os lembretes sobre a área de trabalho."),
                              QStringLiteral("The agenda and the reminders on the desktop."))));
    return section;
}

} // namespace orvo::app
