/*
 * Builds the settings window and keeps the settings model informed about it. The constructor
 * creates the page models, describes each pane by id, title, icon, size and a factory for its
 * widget, and hands that list to the kit's window. From then on control runs both ways: open()
 * selects a pane and may show the window, while the window's show, hide and activate events come
 * back through eventFilter() and go on to the view model. Pane ids link the two sides, with
 * paneID() turning a tab into a string and settingsTabFromPaneID() turning it back.
 */
#include "Tivani/Settings/SettingsWindowController.h"

#include "Tivani/Services/AutoLaunching.h"
#include "Tivani/Services/ScreenProviding.h"
#include "Tivani/Settings/AboutSettingsView.h"
#include "Tivani/Settings/AppearanceSettingsModel.h"
#include "Tivani/Settings/AppearanceSettingsView.h"
#include "Tivani/Settings/CalendarsSettingsModel.h"
#include "Tivani/Settings/CalendarsSettingsView.h"
#include "Tivani/Settings/AutoUpdating.h"
#include "Tivani/Settings/GeneralSettingsView.h"
#include "Tivani/Settings/KeyboardSettingsView.h"
#include "Tivani/Settings/SettingsViewModel.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/Settings/OrvoPaneMemory.h"
#include "RoridoDizi/L10n.h"
#include "OrvoKit/Settings/OrvoSettingsTabsController.h"
#include "OrvoKit/Settings/OrvoSettingsWindowController.h"
#include "platform/rx/Just.h"

#include <QEvent>
#include <QShortcut>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvo::app {

namespace {

QString applicationName() {
    return QStringLiteral("Orvo Calendar");
}

// Lets the shorter constructor delegate to the longer one. The other fields keep their empty
// defaults, so such a window has general, appearance and, for a non-null list, calendars.
SettingsWindowPanes withCalendars(CalendarListViewModel* calendarList) {
    SettingsWindowPanes panes;
    panes.calendarList = calendarList;
    return panes;
}

} // namespace

SettingsWindowController::SettingsWindowController(SettingsViewModel& viewModel,
                                                   kit::OrvoPreferences& kitPreferences,
                                                   GeneralSettingsActions actions, QObject* parent,
                                                   CalendarListViewModel* calendarList)
    : SettingsWindowController(viewModel, kitPreferences, std::move(actions),
                               withCalendars(calendarList), parent) {}

SettingsWindowController::SettingsWindowController(SettingsViewModel& viewModel,
                                                   kit::OrvoPreferences& kitPreferences,
                                                   GeneralSettingsActions actions,
                                                   SettingsWindowPanes extraPanes, QObject* parent)
    : QObject(parent), viewModel_(viewModel), kitPreferences_(kitPreferences),
      panes_(std::move(extraPanes)) {
    // The introduction takes the screen only once this window has gone.
    if (auto review = std::move(actions.onReviewIntroduction)) {
        // The wrapped action is kept by the general model and refers back to this controller, so
        // it holds a QPointer: once the controller is gone the pointer reads null, the closing is
        // skipped and the introduction still runs.
        QPointer<SettingsWindowController> self(this);
        actions.onReviewIntroduction = [self, review] {
            if (self)
                self->window()->close();
            review();
        };
    }
    // Must follow the wrapping above, since the actions are moved into the model here. Both models
    // also have to exist before a pane factory runs, because the factories dereference them.
    general_ = std::make_unique<GeneralSettingsModel>(viewModel_, std::move(actions));
    appearance_ = std::make_unique<AppearanceSettingsModel>(viewModel_);

    std::vector<kit::OrvoSettingsPane> panes{
        {paneID(SettingsTab::general), Strings::Settings::Tab::general(), QStringLiteral("gear"),
         generalSize,
         [this] {
             auto* page = new GeneralSettingsView(*general_, kitPreferences_);
             // The model reaches its page through this pointer. Running the factory again would
             // point the model at the newer page.
             general_->presenter = page;
             return page;
         }},
        {paneID(SettingsTab::appearance), Strings::Settings::Tab::appearance(),
         QStringLiteral("paintbrush"), appearanceSize,
         [this] {
             return new AppearanceSettingsView(*appearance_, kitPreferences_,
                                               panes_.screen ? panes_.screen->hasNotchObservable()
                                                             : platform::rx::just(false));
         }},
    };
    // Without a list calendars_ stays null, which is why the factory that dereferences it is added
    // only inside this branch.
    if (panes_.calendarList) {
        // The page's rows keep their size whatever the text scaling.
        calendars_ = std::make_unique<CalendarsSettingsModel>(*panes_.calendarList,
                                                              platform::rx::just(1.0));
        panes.push_back({paneID(SettingsTab::calendars), Strings::Settings::Tab::calendars(),
                         QStringLiteral("calendar"), calendarsSize, [this] {
                             auto* page = new CalendarsSettingsView(*calendars_);
                             calendars_->presenter = page;
                             return page;
                         }});
    }
    // Appended last, so the order is general, appearance, calendars, keyboard, accounts, about,
    // with gaps where a pane is left out.
    addLaterPanes(panes);
    // The list is moved away here, so a pane has to be added before this point.
    window_ = std::make_unique<kit::OrvoSettingsWindowController>(
        applicationName(), std::move(panes), kit::OrvoPaneMemory(kitPreferences_));
    // Installed before open() can show the window, so the first Show event is already reported to
    // the view model.
    window_->window()->installEventFilter(this);
    // Escape in any pane closes the window, as its close button does; other windows keep
    // their own Escape.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window_->window());
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, window_->window(), &QWidget::close);
    // The window's focusWidget() is the child that last took focus, even while the window is
    // inactive, and may be null. Clearing it sends a focus-out, on which Qt's line edits report
    // that editing has finished.
    window_->tabs()->onSelect = [this](const QString&) {
        // Leaving a pane ends whatever editing was going on in it.
        if (QWidget* focused = window_->window()->focusWidget())
            focused->clearFocus();
    };
}

// Each condition covers the pointers its factory dereferences later. The keyboard pane needs both
// of its pointers; with only one of them it is left out.
void SettingsWindowController::addLaterPanes(std::vector<kit::OrvoSettingsPane>& panes) {
    if (panes_.shortcuts && panes_.clipboard)
        panes.push_back({paneID(SettingsTab::keyboard), Strings::Settings::Tab::keyboard(),
                         QStringLiteral("keyboard"), keyboardSize, [this] {
                             return new KeyboardSettingsView(*panes_.shortcuts, *panes_.clipboard);
                         }});
    if (panes_.makeAccounts)
        panes.push_back({paneID(SettingsTab::accounts),
                         core::L10n::text(QStringLiteral("Contas"), QStringLiteral("Accounts")),
                         QStringLiteral("person.crop.circle"), accountsSize, panes_.makeAccounts});
    if (panes_.kitEnvironment)
        panes.push_back(
            {paneID(SettingsTab::about), Strings::Settings::Tab::about(), QStringLiteral("book"),
             aboutSize, [this] {
                 // Stays an empty function when there is no updater, and the page receives it that
                 // way. The lambda captures the updater itself, not this controller.
                 std::function<void()> check;
                 if (AutoUpdating* updater = panes_.autoUpdater)
                     check = [updater] { updater->checkForUpdates(); };
                 return new AboutSettingsView(*panes_.kitEnvironment, panes_.upstreamAuthor,
                                              std::move(check), panes_.automaticUpdates);
             }});
}

SettingsWindowController::~SettingsWindowController() {
    // window_ is destroyed after this body. A hide event sent during that teardown would otherwise
    // reach eventFilter(), which dereferences window_.
    if (window_)
        window_->window()->removeEventFilter(this);
}

QWidget* SettingsWindowController::window() const {
    return window_->window();
}

std::optional<SettingsTab> SettingsWindowController::remembered() const {
    QStringList valid;
    // Only panes this window really has count as valid. If calendars was used last but no calendar
    // list was given now, the "-" fallback leads to no tab, and open() falls back to general.
    for (const auto& pane : window_->tabs()->panes())
        valid << pane.id;
    return settingsTabFromPaneID(
        kit::OrvoPaneMemory(kitPreferences_).restoreIdentifier(valid, QStringLiteral("-")));
}

std::optional<SettingsTab> SettingsWindowController::selectedTab() const {
    return settingsTabFromPaneID(window_->tabs()->selectedPaneID());
}

void SettingsWindowController::open(SettingsTab tab, bool present) {
    // With keyboard remembered, asking for general selects keyboard, while asking for about
    // selects about. The selection comes before show(), so the window does not appear on the
    // previous pane first.
    const SettingsTab wanted =
        tab == SettingsTab::general ? remembered().value_or(SettingsTab::general) : tab;
    window_->tabs()->select(paneID(wanted));
    if (present)
        window_->show();
}

// Only observes: the base implementation returns false, so the window still handles its events
// itself.
bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_->window())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        viewModel_.toggleIsPresented(true);
        break;
    // Hide covers the close button, Escape and a hide from code alike, whereas a close event can
    // still be refused.
    case QEvent::Hide:
        viewModel_.toggleIsPresented(false);
        break;
    case QEvent::WindowActivate:
        // The login item may have been changed in the desktop's own settings meanwhile.
        viewModel_.autoLauncher().syncStatus();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvo::app
