#pragma once

#include "Tivani/Main/MainViewModel.h"
#include "Tivani/Main/NextEventItem.h"
#include "Tivani/Popover/PopoverDelegate.h"
#include "Tivani/Windows/Keyboard.h"

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace orvo::kit {
class OrvoPreferences;
}

namespace orvo::platform {
class StatusItem;
}

namespace orvo::app {

class ImageButton;
class MonthPickerViewController;
class Popover;
class SearchSuggestionView;
class StatusItemClickHandler;
class TitleButton;
class TrackedMenu;

// The owner of what the tray shows: the date item (which opens the popover), the next-event
// and next-reminder items, and the popover's content, a column of header, search field,
// month grid, toolbar, summary and the day's events. The content is built once and shown
// again by every popover. Main thread only.
class MainViewController final : public QObject, public PopoverDelegate {
public:
    // What the month grid, the event list and the summary need of the main screen.
    struct AreaInputs {
        MainViewModel& mainViewModel;
        platform::rx::BehaviorSubject<std::optional<platform::Date>> hoveredDate;
        // One value each time the popover shows the content.
        platform::rx::Observable<platform::rx::Unit> viewDidAppear;
    };
    // The parts other screens build; each may be missing, and the column leaves it out.
    struct Areas {
        QWidget* grid = nullptr;
        QWidget* summary = nullptr;
        QWidget* list = nullptr;
        // The month title the grid shows; without a grid, the selected month.
        std::optional<platform::rx::Observable<QString>> title;
        std::optional<platform::rx::Observable<bool>> hasPendingInvites;
        // Whether the day's list is empty, for the free-day mascot.
        std::optional<platform::rx::Observable<bool>> listIsEmpty;
        // The list's row to bring into view, 0 or less being the top, and where a row lies in
        // the list.
        std::optional<platform::rx::Observable<int>> indexToScroll;
        std::function<std::optional<QRect>(int)> rowRect;
        // Whatever the parts need beyond their widgets, kept as long as the controller.
        std::shared_ptr<void> owner;
    };

    struct DateItemLook {
        platform::rx::Observable<QImage> image;
        platform::rx::Observable<bool> isVisible;
        // Whatever makes the two streams, kept as long as the controller.
        std::shared_ptr<void> owner;
    };

    struct Services {
        const ObservableDateProviding* dateProvider = nullptr;
        MainViewSettings* settings = nullptr;
        LaunchServiceProviding* launchServices = nullptr;
        kit::OrvoPreferences* defaults = nullptr;
        // The transparency preference, 0 to 5.
        std::optional<platform::rx::Observable<int>> popoverMaterial;
        std::optional<platform::rx::Observable<double>> textScaling;
        platform::rx::Observable<bool> isAppActive;
        platform::rx::Observable<platform::rx::Unit> didWake;
        // Links other than the agenda window's, from the start of the process on.
        std::optional<platform::rx::Observable<QUrl>> deeplink;
        // Shows a date in the agenda window in the mode chosen in the settings; none: the
        // `showAgendaWindow` hook.
        WorkspaceServiceProviding* workspace = nullptr;
        // The visible frame of the screen the popover opens on.
        std::function<QRect()> screenFrame;
        // A hidden tray item named as given; null when no tray exists.
        std::function<std::unique_ptr<platform::StatusItem>(const QString& id)> makeStatusItem;
        // The image of the date item until its own look is drawn.
        QImage dateItemImage;
        // What the next-event and next-reminder items need; without it they stay hidden.
        std::optional<NextEventItem::Services> nextEventItems;
        // Chimes for both items, kept as long as the controller.
        std::shared_ptr<platform::SoundProviding> sounds;
        platform::rx::ImmediateSchedulerPtr mainScheduler;
        platform::rx::SchedulerPtr timeScheduler;
    };

    // The windows and editors the popover opens; a missing hook is skipped.
    struct Hooks {
        std::function<void(bool focusQuickEntry, std::optional<platform::Date> date,
                           std::optional<QString> mode)>
            showAgendaWindow;
        std::function<void(SettingsTab tab, bool present)> showSettings;
        std::function<void()> checkForUpdates;
        std::function<void()> openReminders;
        std::function<void(platform::Date start, std::optional<QString> title)> openEventEditor;
        std::function<void(platform::Date due)> openReminderEditor;
        // Without the next-event items: the join shortcut and the clicks the next-event
        // shortcuts make on those items.
        std::function<void()> joinNextEvent;
        std::function<void(const QString& actionName)> nextEventItemAction;
        // The calendar list: the settings menu's submenu itself.
        std::function<QMenu*()> makeCalendarList;
        std::function<Areas(const AreaInputs&)> makeAreas;
        // The date item's drawn look over the main view model's refreshes; without it the item
        // shows `dateItemImage`.
        std::function<DateItemLook(MainViewModel&)> makeDateItemLook;
    };

    MainViewController(Services services, Hooks hooks);
    ~MainViewController() override;

    MainViewModel& mainViewModel() { return *mainViewModel_; }
    // The popover's content, built on first use and kept.
    QWidget* view();
    platform::StatusItem* mainStatusItem() const { return mainStatusItem_.get(); }
    // The next-event and next-reminder items; null without a tray or their services.
    NextEventItem* nextEventItem(NextEventType type) const {
        return type == NextEventType::event ? eventItem_.get() : reminderItem_.get();
    }
    std::shared_ptr<Popover> popover() const { return popover_.lock(); }
    // Whether deep links are read: the date item exists and has stood still for a moment.
    bool isReadyForDeepLinks() const { return readyForDeepLinks_; }

    // The named actions of the global shortcuts and of `--action <name>`; false for a name
    // that is none of them.
    bool perform(const QString& actionName);
    static const QStringList& actionNames();

    // As a click on the date item at the given screen point.
    void toggleMainPopover(QPoint clickPoint);

    // The toolbar's menus, for tests and screenshots.
    TrackedMenu* settingsMenu() const { return settingsMenu_; }
    std::unique_ptr<TrackedMenu>
    makeCreateMenu(const std::vector<MainViewModel::CreateMenuItem>& items);
    QMenu* monthPickerMenu() const { return monthPickerMenu_; }
    // Where the month picker opens under the title, in the title's coordinates.
    QPoint monthPickerPosition() const;

    // The list's rows change the popover's height, up to its limit.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // PopoverDelegate
    void popoverDidShow(Popover& popover) override;
    void popoverWillClose(Popover& popover) override;

    // The content's parts, for tests.
    TitleButton* titleLabel() const { return titleLabel_; }
    QLineEdit* searchInput() const { return searchInput_; }
    SearchSuggestionView* searchSuggestionView() const { return searchSuggestionView_; }
    ImageButton* button(const QString& name) const;
    QWidget* searchContainer() const { return searchContainer_; }
    QScrollArea* eventListScroll() const { return eventListScroll_; }
    // Brings the list's row into view as the list asks: 0 or less is the top; a row that does
    // not exist, or a list not laid out yet, leaves it where it is.
    void scrollToRow(int index, bool animated = true);

private:
    void makeStatusItems();
    void makeNextEventItems();
    void performItemAction(const QString& actionName);
    void setUpMainStatusItem();
    void setUpKeys();
    void setUpGlobalActions();
    void setUpDeepLinks();
    void buildView();
    QWidget* makeHeader();
    QWidget* makeToolBar();
    void setUpBindings();
    void setUpSettingsMenu();
    void setUpYearMonthPicker();
    QWidget* addToColumn(QVBoxLayout* column, QWidget* item, int horizontalInset);
    void showMainPopoverAt(QPoint clickPoint);
    // Where a popover opens without a click: at the last click, else at the screen's top right,
    // where trays mostly are.
    QPoint popoverPoint() const;
    void openAgendaAt(std::optional<platform::Date> date);
    void showMenuAtButton(QMenu* menu, QWidget* button);
    void closeModalsThen(std::function<void()> action);

    Services services_;
    Hooks hooks_;
    std::unique_ptr<platform::StatusItem> mainStatusItem_;
    std::unique_ptr<platform::StatusItem> eventStatusItem_;
    std::unique_ptr<platform::StatusItem> reminderStatusItem_;
    std::unique_ptr<StatusItemClickHandler> mainClickHandler_;
    std::unique_ptr<MainViewModel> mainViewModel_;
    std::unique_ptr<NextEventItem> eventItem_;
    std::unique_ptr<NextEventItem> reminderItem_;
    platform::rx::BehaviorSubject<bool> hasPendingInvites_{false};
    platform::rx::BehaviorSubject<std::optional<platform::Date>> hoveredDate_{std::nullopt};
    platform::rx::PublishSubject<platform::rx::Unit> viewDidAppear_;
    Areas areas_;
    DateItemLook dateItemLook_;
    std::weak_ptr<Popover> popover_;
    std::optional<QPoint> lastClickPoint_;
    bool readyForDeepLinks_ = false;
    std::optional<QUrl> earlyLink_;

    QPointer<QWidget> view_;
    QVBoxLayout* column_ = nullptr;
    TitleButton* titleLabel_ = nullptr;
    QLineEdit* searchInput_ = nullptr;
    QWidget* searchContainer_ = nullptr;
    SearchSuggestionView* searchSuggestionView_ = nullptr;
    QWidget* headerContainer_ = nullptr;
    QScrollArea* eventListScroll_ = nullptr;
    std::map<QString, ImageButton*> buttons_;
    TrackedMenu* settingsMenu_ = nullptr;
    QMenu* monthPickerMenu_ = nullptr;
    MonthPickerViewController* monthPicker_ = nullptr;
    std::unique_ptr<QMenu> mainContextMenu_;
    std::unique_ptr<QWidget> menuOwner_;
    Keyboard keyboard_;

    platform::rx::DisposeBag popoverDisposeBag_;
    platform::rx::SerialDisposable readiness_;
    // Last, so that every binding ends before what it uses.
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
