/*
 * Wires a tray calendar together: it builds the main view model, feeds it from the services, and
 * links three tray items, one popover and a set of optional hooks to it. Clicks, named actions and
 * deep links come in here and end in the popover, in a hook or in the view model. The constructor
 * runs the set-up steps in a fixed order, since later ones test or use what earlier ones made. The
 * popover is held weakly, so whether one is open is asked by locking that pointer. Popover
 * callbacks pass back through the view model and the shared subjects.
 */
#include "Tivani/Main/MainViewController.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Controls/TrackedMenu.h"
#include "Tivani/Dates/DateExtensions.h"
#include "Tivani/NextEvent/NextEventViewModel.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Services/LaunchServiceProviding.h"
#include "Tivani/StatusItems/StatusItemClickHandler.h"

#include "OrvoKit/StatusMenu/OrvoStatusMenu.h"
#include "RoridoDizi/L10n.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/LastValue.h"
#include "platform/statusitems/StatusItem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace orvo::app {

namespace rx = platform::rx;
using platform::Date;

namespace {

// The date item and the two next-event items, by the names their places are kept under.
const QString mainItemName = QStringLiteral("main_status_item");
const QString eventItemName = QStringLiteral("event_status_item");
const QString reminderItemName = QStringLiteral("reminder_status_item");

// How long the date item must stand still before links are read.
constexpr std::chrono::milliseconds readinessDelay{100};

} // namespace

MainViewController::MainViewController(Services services, Hooks hooks)
    : services_(std::move(services)), hooks_(std::move(hooks)),
      mainClickHandler_(std::make_unique<StatusItemClickHandler>()) {
    MainViewModel::Dependencies dependencies;
    dependencies.dateProvider = services_.dateProvider;
    dependencies.settings = services_.settings;
    dependencies.isAppActive = services_.isAppActive;
    // The view model needs this stream before the areas that supply it exist, and the areas need
    // the view model. The subject breaks that circle: it starts at false and is fed further down
    // once the areas are made.
    dependencies.hasPendingInvites = hasPendingInvites_.asObservable();
    dependencies.didWake = services_.didWake;
    dependencies.launchServices = services_.launchServices;
    // Captures copies of the hook and the workspace pointer, not the controller. The workspace is
    // used only when it exists and the mode string is recognised; otherwise the hook gets the raw
    // string, and without a hook the request is dropped.
    dependencies.openAgendaWindow = [show = hooks_.showAgendaWindow,
                                     workspace = services_.workspace](Date date,
                                                                      const QString& mode) {
        const std::optional<CalendarViewMode> viewMode = calendarViewModeFromRaw(mode);
        if (workspace && viewMode)
            workspace->open(date, *viewMode);
        else if (show)
            show(false, date, mode);
    };
    dependencies.mainScheduler = services_.mainScheduler;
    mainViewModel_ = std::make_unique<MainViewModel>(std::move(dependencies));

    if (hooks_.makeAreas)
        areas_ = hooks_.makeAreas(
            AreaInputs{*mainViewModel_, hoveredDate_, viewDidAppear_.asObservable()});
    if (areas_.hasPendingInvites)
        disposeBag_.insert(areas_.hasPendingInvites->subscribe(
            [invites = hasPendingInvites_](bool pending) { invites.onNext(pending); }));

    // The order matters: key handling listens on the built view, the next-event and date item
    // steps need the tray items, and the deep links come last because they may become ready at
    // once and send into the finished view model.
    buildView();
    makeStatusItems();
    makeNextEventItems();
    setUpMainStatusItem();
    setUpKeys();
    setUpDeepLinks();
}

MainViewController::~MainViewController() {
    // The content may still sit in a popover that outlives this controller by a turn.
    if (auto open = popover_.lock()) {
        // The delegate goes first, so that a later close does not call popoverWillClose on a
        // destroyed controller. Then the content is taken out, because the view is deleted just
        // below.
        open->setDelegate(nullptr);
        open->setContent(nullptr);
    }
    // The guarded pointer reads null if the widget has already been destroyed, and deleting null
    // does nothing.
    delete view_;
}

// Without a factory all three pointers stay null, and the factory may also return null, so later
// steps test each pointer before using it.
void MainViewController::makeStatusItems() {
    if (!services_.makeStatusItem)
        return;
    mainStatusItem_ = services_.makeStatusItem(mainItemName);
    // The next-event items stay hidden until their models report an event.
    eventStatusItem_ = services_.makeStatusItem(eventItemName);
    reminderStatusItem_ = services_.makeStatusItem(reminderItemName);
}

void MainViewController::makeNextEventItems() {
    if (!services_.nextEventItems)
        return;
    // Each item works on a tray item owned by this controller. The tray items are declared before
    // these, so they are destroyed after them.
    if (eventStatusItem_)
        eventItem_ = std::make_unique<NextEventItem>(NextEventType::event, *eventStatusItem_,
                                                     *services_.nextEventItems,
                                                     mainViewModel_->isShowingDetailsModal);
    if (reminderStatusItem_)
        reminderItem_ = std::make_unique<NextEventItem>(
            NextEventType::reminder, *reminderStatusItem_, *services_.nextEventItems,
            mainViewModel_->isShowingDetailsModal);
}

void MainViewController::setUpMainStatusItem() {
    if (!mainStatusItem_)
        return;
    mainStatusItem_->setToolTip(QStringLiteral("Orvo Calendar"));
    if (hooks_.makeDateItemLook) {
        // Kept as a member because its owner field holds whatever produces the two streams.
        dateItemLook_ = hooks_.makeDateItemLook(*mainViewModel_);
        // The raw pointer is fine in the subscriptions: the dispose bag is the last member, so
        // they end before the tray item is destroyed.
        platform::StatusItem* item = mainStatusItem_.get();
        disposeBag_.insert(dateItemLook_.image.subscribe(
            [item](const QImage& image) { item->setImage(image); }));
        disposeBag_.insert(dateItemLook_.isVisible.subscribe(
            [item](bool visible) { item->setVisible(visible); }));
    } else {
        mainStatusItem_->setImage(services_.dateItemImage);
        mainStatusItem_->setVisible(true);
    }
    mainClickHandler_->add(*mainStatusItem_);
    disposeBag_.insert(mainClickHandler_->leftClick().subscribe(
        [this](QPoint point) { toggleMainPopover(point); }));

    // The controller's for its whole life, shown again at every right-click; nobody awaits it.
    mainContextMenu_ = std::make_unique<TrackedMenu>();
    // The callbacks go by position: general settings, update check, about tab, quit. The language
    // is read once here, as the menu is not rebuilt later.
    kit::OrvoStatusMenu::appendFamilyTail(
        mainContextMenu_.get(), QStringLiteral("Orvo Calendar"),
        {[this] { mainViewModel_->openSettingsObserver.onNext(SettingsTab::general); },
         [this] {
             if (hooks_.checkForUpdates)
                 hooks_.checkForUpdates();
         },
         [this] { mainViewModel_->openSettingsObserver.onNext(SettingsTab::about); },
         [this] { services_.launchServices->terminate(); }},
        core::L10n::isPortuguese() ? kit::OrvoLanguage::pt : kit::OrvoLanguage::en);
    disposeBag_.insert(mainClickHandler_->rightClick().subscribe([this](QPoint point) {
        Popover::closeAll();
        // After the click's own handling, as the tray expects of a menu.
        QMenu* menu = mainContextMenu_.get();
        // The menu is also the timer's context object, so a pending popup is dropped if the menu
        // is destroyed first.
        QTimer::singleShot(0, menu, [menu, point] { menu->popup(point); });
    }));
}

void MainViewController::toggleMainPopover(QPoint clickPoint) {
    // Stored even when this click closes the popover, so a later opening without a click uses the
    // newest point.
    lastClickPoint_ = clickPoint;
    if (auto open = popover_.lock()) {
        // A click on the tray closes the popover even when it is pinned.
        open->setBehavior(Popover::Behavior::transient);
        Popover::closeAll();
        return;
    }
    showMainPopoverAt(clickPoint);
}

QPoint MainViewController::popoverPoint() const {
    if (lastClickPoint_)
        return *lastClickPoint_;
    // With a frame at (0, 25) sized 1440 by 875, right() is 1439, so the point is (1438, 25). A
    // missing or empty frame gives (0, 0).
    const QRect frame = services_.screenFrame ? services_.screenFrame() : QRect();
    return frame.isEmpty() ? QPoint() : QPoint(frame.right() - 1, frame.top());
}

void MainViewController::showMainPopoverAt(QPoint clickPoint) {
    auto popover = Popover::make();
    popover->setContent(view());
    // Content and delegate are set before show(), so that the popover has both when it appears.
    popover->setDelegate(this);
    popoverDisposeBag_ = rx::DisposeBag();
    std::weak_ptr<Popover> weak = popover;
    // Holds the popover weakly, so that the subscription does not keep a closed one alive.
    popoverDisposeBag_.insert(mainViewModel_->pinnedObservable.subscribe([weak](bool pinned) {
        if (auto shown = weak.lock())
            shown->setBehavior(pinned ? Popover::Behavior::permanent
                                      : Popover::Behavior::transient);
    }));
    if (services_.popoverMaterial)
        popoverDisposeBag_.insert(services_.popoverMaterial->subscribe([weak](int level) {
            if (auto shown = weak.lock())
                shown->setTransparencyLevel(level);
        }));
    if (services_.screenFrame) {
        const QRect frame = services_.screenFrame();
        // A frame 875 high limits the content to 845. At 30 or less the limit is left as it was,
        // which avoids a zero or negative height.
        if (frame.height() > 30)
            view_->setMaximumHeight(frame.height() - 30);
    }
    // Remembered only when it was really shown; after a failed show() the next click tries again
    // instead of closing.
    if (popover->show(QPointF(clickPoint)))
        popover_ = popover;
}

void MainViewController::popoverDidShow(Popover&) {
    // A publish subject does not replay, so a subscriber hears only of showings that come after it
    // subscribed.
    viewDidAppear_.onNext(rx::Unit{});
}

void MainViewController::popoverWillClose(Popover&) {
    mainViewModel_->viewDidDisappearObserver.onNext(rx::Unit{});
    // The next popover reuses the same content, so a hover left over from this one would still be
    // there.
    hoveredDate_.onNext(std::nullopt);
    popoverDisposeBag_ = rx::DisposeBag();
}

void MainViewController::setUpKeys() {
    keyboard_.listen(view_, [this](QKeyEvent& event, const std::optional<Keyboard::Key>& key) {
        // Modifiers are reported for every event passed in, even without a recognised key. The
        // handler returns false only when the view model took the shortcut.
        mainViewModel_->keyboardModifiersObserver.onNext(event.modifiers());
        if (key && mainViewModel_->handleLocalShortcut(*key))
            return false;
        return true;
    });
}

void MainViewController::setUpDeepLinks() {
    if (services_.deeplink)
        disposeBag_.insert(services_.deeplink->subscribe([this](const QUrl& url) {
            if (readyForDeepLinks_)
                mainViewModel_->deeplinkObserver.onNext(url);
            else
                earlyLink_ = url; // only the last one counts
        }));
    disposeBag_.insert(mainViewModel_->showMainPopover.subscribe([this](rx::Unit) {
        if (!mainStatusItem_) {
            // Without a tray, the agenda window shows the day instead.
            openAgendaAt(*(mainViewModel_->selectedDate | rx::lastValue()));
            return;
        }
        // Unlike a tray click, this request leaves an open popover open.
        if (!popover_.lock())
            showMainPopoverAt(popoverPoint());
    }));
    // Defined after the popover subscription, so that a held link which asks for the popover finds
    // a listener. If links A and B arrive early, only B is sent, and the exchange empties the slot
    // so it is sent once.
    const auto becomeReady = [this] {
        readyForDeepLinks_ = true;
        if (auto link = std::exchange(earlyLink_, std::nullopt))
            mainViewModel_->deeplinkObserver.onNext(*link);
    };
    // Without a date item or a scheduler there is nothing to wait for, so links are read before
    // the constructor returns.
    if (!mainStatusItem_ || !services_.timeScheduler) {
        becomeReady();
        return;
    }
    // Held in a member so that the pending call, which uses this controller, is cancelled along
    // with it.
    readiness_.set(services_.timeScheduler->scheduleRelative(readinessDelay, becomeReady));
}

void MainViewController::openAgendaAt(std::optional<Date> date) {
    if (hooks_.showAgendaWindow)
        hooks_.showAgendaWindow(false, date, std::nullopt);
}

// A name added here without its own branch in perform() reaches performItemAction, which would
// treat it as a click on a next-event item.
const QStringList& MainViewController::actionNames() {
    static const QStringList names{
        QStringLiteral("openAgendaWindow"),        QStringLiteral("quickEntry"),
        QStringLiteral("showMainPopover"),         QStringLiteral("newEvent"),
        QStringLiteral("newReminder"),             QStringLiteral("showNextEventPopover"),
        QStringLiteral("showNextEventOptions"),    QStringLiteral("showNextReminderPopover"),
        QStringLiteral("showNextReminderOptions"), QStringLiteral("joinNextEvent")};
    return names;
}

// True means that the name is known, not that something happened: a missing hook is skipped and
// still gives true.
bool MainViewController::perform(const QString& actionName) {
    const ObservableDateProviding& dates = *services_.dateProvider;
    // A lambda, so the clock is read only when an editor is actually opened.
    const auto nextHour = [&dates] {
        return roundedToNext(dates.now(), platform::CalendarComponent::hour, dates);
    };
    if (actionName == QLatin1String("openAgendaWindow") ||
        actionName == QLatin1String("quickEntry")) {
        if (hooks_.showAgendaWindow)
            hooks_.showAgendaWindow(actionName == QLatin1String("quickEntry"), std::nullopt,
                                    std::nullopt);
    } else if (actionName == QLatin1String("showMainPopover")) {
        closeModalsThen([this] { toggleMainPopover(popoverPoint()); });
    } else if (actionName == QLatin1String("newEvent")) {
        if (hooks_.openEventEditor)
            hooks_.openEventEditor(nextHour(), std::nullopt);
    } else if (actionName == QLatin1String("newReminder")) {
        if (hooks_.openReminderEditor)
            hooks_.openReminderEditor(nextHour());
    } else if (actionName == QLatin1String("joinNextEvent")) {
        if (eventItem_)
            eventItem_->viewModel().openNextEventLink();
        else if (hooks_.joinNextEvent)
            hooks_.joinNextEvent();
    } else if (actionNames().contains(actionName)) {
        // The names left for this branch are the popover and options actions of the two next
        // items. The name is captured by copy, since the action may run after this method has
        // returned.
        closeModalsThen([this, actionName] { performItemAction(actionName); });
    } else {
        return false;
    }
    return true;
}

void MainViewController::performItemAction(const QString& actionName) {
    // The name itself selects the target: "showNextReminderOptions" contains "Reminder" and ends
    // in "Options", so it opens the reminder item's options. "newReminder" would match too, but
    // perform() handles it earlier.
    const bool reminder = actionName.contains(QLatin1String("Reminder"));
    NextEventItem* item = nextEventItem(reminder ? NextEventType::reminder : NextEventType::event);
    if (!item) {
        if (hooks_.nextEventItemAction)
            hooks_.nextEventItemAction(actionName);
        return;
    }
    if (actionName.endsWith(QLatin1String("Options")))
        item->openOptions(popoverPoint());
    else
        item->openPopover(popoverPoint());
}

void MainViewController::closeModalsThen(std::function<void()> action) {
    Popover::closeAll();
    // The action is handed over instead of being called here, so that it follows the closing of
    // the menus.
    TrackedMenu::closeAll(std::move(action));
}

} // namespace orvo::app
