// The popover's content as MainViewController builds it once: header, search field, month
// grid, toolbar, summary, the day's events and the free-day mascot, and what their controls do.
#include "Tivani/Main/MainViewController.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/Controls/ImageButton.h"
#include "Tivani/Controls/SearchSuggestionView.h"
#include "Tivani/Controls/TitleButton.h"
#include "Tivani/Controls/TrackedMenu.h"
#include "Tivani/Controls/ViewBindings.h"
#include "Tivani/Controls/Label.h"
#include "Tivani/Pickers/FreeDayOrvitoView.h"
#include "Tivani/Pickers/MonthPickerViewController.h"
#include "Tivani/Services/LaunchServiceProviding.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/StatusMenu/OrvoStatusMenu.h"
#include "RoridoDizi/L10n.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/Map.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo::app {

namespace rx = platform::rx;
using platform::Date;

namespace {

constexpr int navigationButtonSide = 22;
// The popover's width while no month grid sets it.
constexpr int columnWidth = 300;

// The name picks the picture and also becomes the object name. The button starts without a parent
// and is owned once a row's layout places it in a widget. Without fixedSize it keeps the size it
// asks for itself.
ImageButton* makeButton(const char* group, const char* name, const QString& tooltip,
                        bool fixedSize) {
    auto* button =
        new ImageButton(Icons::icon(QString::fromLatin1(group), QString::fromLatin1(name)));
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    // A picture has no words of its own: screen readers name the button by its tooltip.
    button->setAccessibleName(tooltip);
    if (fixedSize)
        button->setFixedSize(navigationButtonSide, navigationButtonSide);
    return button;
}

// Takes the width the other items of a row leave over, which pushes whatever follows it to the
// right edge.
QWidget* spacer() {
    auto* view = new QWidget;
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return view;
}

// The template only names the wanted fields, a full month name and a year; the formatter builds
// the text from them with the given calendar.
QString monthTitle(Date date, const platform::Calendar& calendar) {
    return platform::DateFormatter::fromTemplate(QStringLiteral("MMMMy"), calendar).string(date);
}

// The day's list grows the popover with its rows, up to the popover's height limit; only then
// does it scroll, with a slim bar over the rows. The bar takes no width from the rows: a bar
// beside them would narrow them, their texts would wrap, and the list would need more height
// than it had asked for.
class EventListScrollView final : public QScrollArea {
public:
    static constexpr int barWidth = 6;

    EventListScrollView() {
        setFrameShape(QFrame::NoFrame);
        // The content is stretched to the viewport's width, so rows wrap to the same width that
        // sizeHint measures them at.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Leaves the viewport unpainted, so that the background behind the list shows between the
        // rows.
        viewport()->setAutoFillBackground(false);
        makeSlimBar();
    }

    // Tells the column how high the list wants to be. With a viewport 300 wide, rows that need 420
    // at that width and a minimum height of 40, the hint is 0 by 420; before the list is visible
    // the content's own hint stands in for the measured height.
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (content == nullptr)
            return {0, 0};
        // Measured at the width the rows get, once there is one, so that wrapped rows are
        // counted whole.
        const int width = isVisible() ? viewport()->width() : 0;
        const int height = content->hasHeightForWidth() && width > 0
                               ? content->heightForWidth(width)
                               : content->sizeHint().height();
        // No width of its own: the popover is as wide as the month grid above, and the rows
        // wrap and elide to it.
        return {0, std::max(height, content->minimumHeight())};
    }

    // A zero minimum lets the column give the list less than its hint. Without it the list could
    // not shrink at the popover's height limit, and there would be nothing to scroll.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // The slim bar is in no layout, so it has to be placed again after each resize.
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        placeSlimBar();
    }

private:
    // Mirrors the area's own vertical bar, which stays hidden but keeps the range and the
    // position that wheel and code scroll.
    void makeSlimBar() {
        slimBar_ = new QScrollBar(Qt::Vertical, this);
        slimBar_->setObjectName(QStringLiteral("eventListSlimBar"));
        slimBar_->setStyleSheet(
            QStringLiteral(
                "QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }"
                "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 150);"
                " border-radius: %2px; min-height: 24px; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
                " background: none; }")
                .arg(barWidth)
                .arg(barWidth / 2));
        slimBar_->hide();
        QScrollBar* own = verticalScrollBar();
        // Equal ends mean that all rows fit, and the bar hides. Rows 500 high in a viewport of 300
        // give a range of 0 to 200, which shows it.
        connect(own, &QScrollBar::rangeChanged, slimBar_, [this](int minimum, int maximum) {
            slimBar_->setRange(minimum, maximum);
            slimBar_->setPageStep(verticalScrollBar()->pageStep());
            slimBar_->setVisible(maximum > minimum);
            placeSlimBar();
        });
        // The two bars drive each other. This ends after one round, because a slider signals
        // valueChanged only when its value really changes.
        connect(own, &QScrollBar::valueChanged, slimBar_, &QScrollBar::setValue);
        connect(slimBar_, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    }

    void placeSlimBar() {
        // Keeps 2 free at the right, top and bottom: an area of 300 by 400 puts the bar at x 292,
        // 396 high. The lower bound of 0 covers an area less than 4 high.
        slimBar_->setGeometry(width() - barWidth - 2, 2, barWidth, std::max(0, height() - 4));
        // The bar is a sibling of the viewport and would be covered by it if it were lower in the
        // stacking order.
        slimBar_->raise();
    }

    QScrollBar* slimBar_ = nullptr;
};

} // namespace

QWidget* MainViewController::view() {
    return view_;
}

// Gives null for an unknown name. The names are the keys that makeHeader and makeToolBar enter, so
// nothing is found before buildView has run.
ImageButton* MainViewController::button(const QString& name) const {
    const auto found = buttons_.find(name);
    return found == buttons_.end() ? nullptr : found->second;
}

// The order matters. The menu owner comes first because makeHeader already creates the month
// picker's menu under it, and the bindings come after all widgets because they look up buttons and
// capture widget pointers. The menu owner is apart from the view, so the menus' lifetime does not
// depend on where the view is placed.
void MainViewController::buildView() {
    menuOwner_ = std::make_unique<QWidget>();
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("mainView"));
    if (!areas_.grid)
        view_->setMinimumWidth(columnWidth);
    column_ = new QVBoxLayout(view_);
    // 8 above the column and none below it: the content is the column's height plus 8.
    column_->setContentsMargins(0, 8, 0, 0);
    column_->setSpacing(0);

    QWidget* header = makeHeader();
    searchInput_ = new QLineEdit;
    searchInput_->setPlaceholderText(Strings::search());
    searchInput_->setClearButtonEnabled(true);
    // Hidden before addToColumn sees it, since the container copies this state and would otherwise
    // start out as an empty gap.
    searchInput_->setVisible(false);
    QWidget* toolbar = makeToolBar();

    headerContainer_ = addToColumn(column_, header, 8);
    searchContainer_ = addToColumn(column_, searchInput_, 8);
    if (areas_.grid)
        addToColumn(column_, areas_.grid, 8);
    addToColumn(column_, toolbar, 8);
    if (areas_.summary)
        addToColumn(column_, areas_.summary, 8);
    if (areas_.list) {
        auto* scroll = new EventListScrollView;
        scroll->setObjectName(QStringLiteral("eventListScroll"));
        // The scroll area becomes the list's owner here; areas_.list remains a plain reference to
        // it, which eventFilter compares against.
        scroll->setWidget(areas_.list);
        column_->addWidget(scroll, 1);
        eventListScroll_ = scroll;
        // Routes the list's events through eventFilter, the only way the column learns that the
        // rows need another height.
        areas_.list->installEventFilter(this);
        if (areas_.indexToScroll)
            disposeBag_.insert(
                areas_.indexToScroll->subscribe([this](int index) { scrollToRow(index); }));
    }
    if (areas_.listIsEmpty && services_.defaults)
        column_->addWidget(
            FreeDayOrvito::makeView(*areas_.listIsEmpty, mainViewModel_->isSearchInputVisible,
                                    disposeBag_, *services_.defaults, services_.mainScheduler));
    // Takes the spare height when no part of the column has a stretch factor, which keeps the
    // parts together at the top. With a list, whose factor is 1, the list gets that height
    // instead.
    column_->addStretch(0);

    // A child of the view but not of the column: it floats over the parts below the search field,
    // and setUpBindings places it by hand.
    searchSuggestionView_ = new SearchSuggestionView(services_.textScaling, view_);
    searchSuggestionView_->setVisible(false);

    setUpBindings();
    setUpSettingsMenu();
}

// Each part sits in a container of its own, so hiding the part hides the container and the
// column leaves no gap for it; the gap below a part is the container's bottom margin.
QWidget* MainViewController::addToColumn(QVBoxLayout* column, QWidget* item, int horizontalInset) {
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    const bool isSummary = item == areas_.summary;
    layout->setContentsMargins(horizontalInset, 0, horizontalInset, isSummary ? 6 : 4);
    layout->setSpacing(0);
    layout->addWidget(item);
    // isHidden tells whether the part itself was hidden. isVisible would not do, as it is false
    // for every part while the view is not yet on screen.
    container->setVisible(!item->isHidden());
    // Later changes follow the part: when it hides or shows itself, its container does the same.
    disposeBag_.insert(ViewBindings::isContentHidden(layout).subscribe(
        [container](bool hidden) { container->setVisible(!hidden); }));
    column->addWidget(container);
    return container;
}

QWidget* MainViewController::makeHeader() {
    titleLabel_ = new TitleButton(services_.textScaling);
    titleLabel_->setObjectName(QStringLiteral("monthTitle"));
    QFont font;
    font.setPointSizeF(14);
    font.setWeight(QFont::Medium);
    titleLabel_->setBaseFont(font);
    // The title never grows past its own hint, so the spacer beside it gets the rest of the row
    // and a click on the empty part does not open the month picker.
    titleLabel_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    auto* prev = makeButton("Calendar", "prev", Strings::Tooltips::Navigation::prevMonth(), true);
    auto* reset = makeButton("Calendar", "reset", Strings::Tooltips::Navigation::today(), true);
    reset->setIconSize(QSize(10, 10));
    auto* next = makeButton("Calendar", "next", Strings::Tooltips::Navigation::nextMonth(), true);
    buttons_[QStringLiteral("prev")] = prev;
    buttons_[QStringLiteral("reset")] = reset;
    buttons_[QStringLiteral("next")] = next;

    // Needs titleLabel_ to exist, because it connects to the title's click.
    setUpYearMonthPicker();

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget* item : std::initializer_list<QWidget*>{titleLabel_, spacer(), prev, reset, next})
        row->addWidget(item);
    return header;
}

QWidget* MainViewController::makeToolBar() {
    auto* pin = makeButton("Calendar", "unpinned", Strings::Tooltips::Toolbar::stayOpen(), true);
    // Replaces the single picture from makeButton with a pair chosen by the checked state, which
    // is why the button also has to be checkable.
    pin->setIcon(Icons::toggle(QStringLiteral("Calendar"), QStringLiteral("unpinned"),
                               QStringLiteral("pinned")));
    pin->setCheckable(true);
    auto* create = makeButton("Calendar", "create", Strings::Tooltips::Toolbar::create(), false);
    auto* invites =
        makeButton("Calendar", "invitesClosed", Strings::Tooltips::Toolbar::invites(), false);
    // A closed envelope with its red badge while off, an open one while on.
    invites->setIcon(Icons::toggle(QStringLiteral("Calendar"), QStringLiteral("invitesClosed"),
                                   QStringLiteral("invitesOpen")));
    invites->setCheckable(true);
    auto* reminders =
        makeButton("Calendar", "reminders", Strings::Tooltips::Toolbar::openReminders(), true);
    auto* calendar =
        makeButton("Calendar", "calendar",
                   core::L10n::text(QStringLiteral("Abrir o Orvo Calendar em janela cheia"),
                                    QStringLiteral("Open Orvo Calendar in full window")),
                   true);
    auto* settings =
        makeButton("Calendar", "settings", Strings::Tooltips::Toolbar::openMenu(), true);
    // These keys are what setUpBindings looks up, and they can differ from the object names: the
    // button under "pin" is named "unpinned", and the one under "invites" is named
    // "invitesClosed".
    buttons_[QStringLiteral("pin")] = pin;
    buttons_[QStringLiteral("create")] = create;
    buttons_[QStringLiteral("invites")] = invites;
    buttons_[QStringLiteral("reminders")] = reminders;
    buttons_[QStringLiteral("calendar")] = calendar;
    buttons_[QStringLiteral("settings")] = settings;

    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The spacer splits the row: pin and create stay at the left, the other four at the right.
    for (QWidget* item : std::initializer_list<QWidget*>{pin, create, spacer(), invites, reminders,
                                                         calendar, settings})
        row->addWidget(item);
    return toolbar;
}

// Ties widgets and model together in both directions. Clicks and typing go into the model's
// observers, and the model's observables set what the widgets show. The subscriptions live in
// disposeBag_, and the Qt connections end with this controller.
void MainViewController::setUpBindings() {
    MainViewModel& model = *mainViewModel_;
    // Looks the button up with at, which throws for an unknown name, so the header and toolbar
    // must have been built first. The signal's checked flag is dropped here.
    const auto tap = [this](const QString& name, std::function<void()> action) {
        QObject::connect(buttons_.at(name), &QToolButton::clicked, this,
                         [action = std::move(action)] { action(); });
    };
    tap(QStringLiteral("reset"), [&model] { model.resetObserver.onNext({}); });
    tap(QStringLiteral("prev"), [&model] { model.prevMonthObserver.onNext({}); });
    tap(QStringLiteral("next"), [&model] { model.nextMonthObserver.onNext({}); });
    // Reads the day selected at the moment of the click. The dereference relies on selectedDate
    // already holding a value.
    tap(QStringLiteral("calendar"),
        [this, &model] { openAgendaAt(*(model.selectedDate | rx::lastValue())); });
    tap(QStringLiteral("reminders"), [this] {
        if (hooks_.openReminders)
            hooks_.openReminders();
    });
    tap(QStringLiteral("pin"), [&model] { model.togglePinObserver.onNext({}); });
    tap(QStringLiteral("create"), [this, &model] {
        // Built anew for each click, so its entries match what the model offers at that moment.
        auto menu = makeCreateMenu(model.createMenuItems());
        // Its own, deleted once it closed; its entries act through this controller, which
        // outlives it, and nobody awaits it.
        TrackedMenu* shown = menu.release();
        shown->setAttribute(Qt::WA_DeleteOnClose);
        showMenuAtButton(shown, buttons_.at(QStringLiteral("create")));
    });
    tap(QStringLiteral("settings"),
        [this] { showMenuAtButton(settingsMenu_, buttons_.at(QStringLiteral("settings"))); });
    // Connected without tap because the new checked state is itself the message to the model.
    QObject::connect(buttons_.at(QStringLiteral("invites")), &QToolButton::clicked, this,
                     [&model](bool checked) { model.showInvitesObserver.onNext(checked); });

    // The model has the last word on the checked state. setChecked does not emit clicked, so
    // showing the model's value here, as for the invites button below, does not send it back as
    // another click.
    ImageButton* pin = buttons_.at(QStringLiteral("pin"));
    disposeBag_.insert(
        model.pinnedObservable.subscribe([pin](bool pinned) { pin->setChecked(pinned); }));
    ImageButton* invites = buttons_.at(QStringLiteral("invites"));
    disposeBag_.insert(model.isInvitesButtonVisible.subscribe(
        [invites](bool visible) { invites->setVisible(visible); }));
    disposeBag_.insert(
        model.showInvites.subscribe([invites](bool shown) { invites->setChecked(shown); }));
    ImageButton* create = buttons_.at(QStringLiteral("create"));
    disposeBag_.insert(model.isCreateButtonVisible.subscribe(
        [create](bool visible) { create->setVisible(visible); }));

    // Without a grid there is no ready title, so it is made from the selected date. The calendar
    // is read again for each date, so a changed calendar counts from the next selection on.
    const ObservableDateProviding* dates = services_.dateProvider;
    const rx::Observable<QString> title =
        areas_.title ? *areas_.title : model.selectedDate | rx::map([dates](Date date) {
                                           return monthTitle(date, dates->calendar());
                                       });
    disposeBag_.insert(
        title.subscribe([label = titleLabel_](const QString& text) { label->setText(text); }));

    // Search field and its date suggestion.
    QObject::connect(searchInput_, &QLineEdit::textChanged, this,
                     [&model](const QString& text) { model.searchInputTextObserver.onNext(text); });
    disposeBag_.insert(model.searchInputText.subscribe([field = searchInput_](const QString& text) {
        // Typing comes back from the model as the same text. Setting it again would move the
        // cursor to the end in the middle of an edit, so equal text is skipped.
        if (field->text() != text)
            field->setText(text);
    }));
    disposeBag_.insert(model.isSearchInputVisible.subscribe([this](bool visible) {
        searchInput_->setVisible(visible);
        // No gap under the header while the search field is hidden.
        if (auto* layout = qobject_cast<QVBoxLayout*>(headerContainer_->layout()))
            layout->setContentsMargins(8, 0, 8, visible ? 4 : 0);
        // Opening the field also gives it the keyboard, so the user can type right away. On
        // closing, focus is given up only if the field still has it, which leaves another widget's
        // focus alone.
        if (visible)
            searchInput_->setFocus();
        else if (searchInput_->hasFocus())
            searchInput_->clearFocus();
    }));
    disposeBag_.insert(ViewBindings::hasFocus(searchInput_).subscribe([&model](bool focused) {
        model.searchInputFocusObserver.onNext(focused);
    }));
    disposeBag_.insert(model.isSearchInputSuggestionVisible.subscribe([this](bool visible) {
        // The place is worked out at each showing, since the field moves with the column. A field
        // at (8, 40) in the view and 24 high puts the suggestion at (28, 64), 20 in from its left
        // edge; raising it keeps the parts below from covering it.
        if (visible) {
            const QPoint below = searchInput_->mapTo(view_, QPoint(20, searchInput_->height()));
            searchSuggestionView_->move(below);
            searchSuggestionView_->adjustSize();
            searchSuggestionView_->raise();
        }
        searchSuggestionView_->setVisible(visible);
    }));
    disposeBag_.insert(
        model.searchInputSuggestionText.subscribe([this](const std::optional<QString>& text) {
            // No suggestion becomes an empty text. The size is adjusted by hand because no layout
            // does it for this view.
            searchSuggestionView_->textField()->setText(text.value_or(QString()));
            searchSuggestionView_->adjustSize();
        }));

    // The hook may be empty, in which case the request is dropped.
    disposeBag_.insert(
        model.openSettings.subscribe([this](const MainViewModel::SettingsRequest& request) {
            if (hooks_.showSettings)
                hooks_.showSettings(request.tab, request.shouldPresent);
        }));
}

// Turns the model's items into menu entries in their given order. The caller owns the menu. The
// dates are asked for when an entry is chosen, not when the menu is built, so they fit that
// moment.
std::unique_ptr<TrackedMenu>
MainViewController::makeCreateMenu(const std::vector<MainViewModel::CreateMenuItem>& items) {
    using Kind = MainViewModel::CreateMenuItem::Kind;
    auto menu = std::make_unique<TrackedMenu>();
    MainViewModel& model = *mainViewModel_;
    for (const auto& item : items) {
        switch (item.kind) {
        case Kind::newEvent:
            menu->addAction(Strings::Event::Editor::headline(), this, [this, &model] {
                if (hooks_.openEventEditor)
                    hooks_.openEventEditor(model.dateForNewEvent(), std::nullopt);
            });
            break;
        case Kind::newReminder:
            // No offset is passed here, unlike for the quick reminders, which each carry their
            // own.
            menu->addAction(Strings::Reminder::Editor::headline(), this, [this, &model] {
                if (hooks_.openReminderEditor)
                    hooks_.openReminderEditor(model.dateForNewReminder(std::nullopt));
            });
            break;
        case Kind::quickReminder:
            // The offset is copied into the callback, because item refers to the caller's vector,
            // which is gone by the time the user picks an entry.
            menu->addAction(item.title, this, [this, &model, offset = item.offset] {
                if (hooks_.openReminderEditor)
                    hooks_.openReminderEditor(model.dateForNewReminder(offset));
            });
            break;
        case Kind::separator:
            menu->addSeparator();
            break;
        }
    }
    return menu;
}

// Unlike the create menu, this one is built once and shown again on each click, so it belongs to
// menuOwner_ and must not be deleted on closing.
void MainViewController::setUpSettingsMenu() {
    settingsMenu_ = new TrackedMenu(menuOwner_.get());
    QAction* open = settingsMenu_->addAction(
        core::L10n::text(QStringLiteral("Abrir agenda"), QStringLiteral("Open calendar window")),
        this, [this] { openAgendaAt(std::nullopt); });
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    // Some platforms leave shortcuts out of pop-up menus unless each action asks for them.
    open->setShortcutVisibleInContextMenu(true);
    settingsMenu_->addSeparator();
    if (hooks_.makeCalendarList) {
        // The list's own menu is the submenu, so that it is measured again as the list
        // changes; the settings menu owns it and it stays a pop-up of its own.
        QMenu* calendars = hooks_.makeCalendarList();
        // The flags are passed along because setParent with a parent alone resets them, which
        // would turn the menu into a plain child widget.
        calendars->setParent(settingsMenu_, calendars->windowFlags());
        calendars->setTitle(Strings::Settings::Tab::calendars());
        settingsMenu_->addMenu(calendars);
    } else {
        // Without a calendar list the entry stays in its place but cannot be chosen.
        settingsMenu_->addMenu(Strings::Settings::Tab::calendars())->setEnabled(false);
    }
    QAction* search = settingsMenu_->addAction(
        Strings::search(), this, [this] { mainViewModel_->showSearchInputObserver.onNext({}); });
    search->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    search->setShortcutVisibleInContextMenu(true);
    // The four callbacks are matched by position: settings, update check, about, quit.
    kit::OrvoStatusMenu::appendFamilyTail(
        settingsMenu_, QStringLiteral("Orvo Calendar"),
        {[this] { mainViewModel_->openSettingsObserver.onNext(SettingsTab::general); },
         [this] {
             if (hooks_.checkForUpdates)
                 hooks_.checkForUpdates();
         },
         [this] { mainViewModel_->openSettingsObserver.onNext(SettingsTab::about); },
         [this] { services_.launchServices->terminate(); }},
        core::L10n::isPortuguese() ? kit::OrvoLanguage::pt : kit::OrvoLanguage::en);
}

// Creates the picker and its menu once; each click on the title brings it up to date and opens it.
// A chosen month goes straight to the model, whose selected date then changes the title.
void MainViewController::setUpYearMonthPicker() {
    monthPicker_ = new MonthPickerViewController(*services_.dateProvider, services_.textScaling);
    monthPickerMenu_ = MonthPickerViewController::makeMenu(monthPicker_, menuOwner_.get());
    monthPicker_->onSelect =
        [model = mainViewModel_.get()](MonthPickerViewController::SelectedYearMonth chosen) {
            model->select(chosen.year, chosen.month);
        };
    QObject::connect(titleLabel_, &QPushButton::clicked, this, [this] {
        // Keeps the title from being drawn pressed while the menu is open.
        titleLabel_->setDown(false);
        // The picker is set to the selected date and resized before the menu opens, because
        // monthPickerPosition centres it by its size hint.
        monthPicker_->update(*(mainViewModel_->selectedDate | rx::lastValue()));
        monthPicker_->adjustSize();
        monthPickerMenu_->popup(titleLabel_->mapToGlobal(monthPickerPosition()));
    });
}

namespace {

// The list's size changes when its rows are laid out again, and also when it hides itself
// (nothing to list) or shows again with rows that were laid out while it was hidden: that
// showing asks for no layout of its own.
bool changesListSize(const QEvent& event) {
    // The two ToParent events report that the list itself was shown or hidden, not that something
    // around it was.
    switch (event.type()) {
    case QEvent::LayoutRequest:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        return true;
    default:
        return false;
    }
}

} // namespace

bool MainViewController::eventFilter(QObject* watched, QEvent* event) {
    // The scroll view hides its content's new size from the column: tell the column, whose
    // panel then takes the new height.
    if (watched == areas_.list && changesListSize(*event) && eventListScroll_) {
        // Marks the old size hint as out of date, so that the column asks sizeHint again.
        eventListScroll_->updateGeometry();
        QPointer<QWidget> content = view_;
        // Waits for the next turn of the event loop, because a filter runs before the list has
        // handled the event itself. With view_ as context the call is dropped if the view is
        // deleted first.
        QTimer::singleShot(0, view_, [content] {
            // A view that is its own window has not been placed in a panel yet, so there is no
            // outer height to adjust.
            if (content == nullptr || content->window() == content.data())
                return;
            // The inner layout goes first: the panel's layout reads the content's hint, which is
            // new only after this.
            content->layout()->activate();
            if (QLayout* panel = content->window()->layout())
                panel->activate();
        });
    }
    // The base class returns false, so the list still gets the event.
    return QObject::eventFilter(watched, event);
}

// Brings a row to the middle of the list. An index below 1 means the top and is reached without
// animation, whatever the caller asked for.
void MainViewController::scrollToRow(int index, bool animated) {
    // Before the first layout the viewport has no size, so neither the middle nor the bar's range
    // would mean anything.
    if (eventListScroll_ == nullptr || eventListScroll_->viewport()->size().isEmpty())
        return;
    QScrollBar* bar = eventListScroll_->verticalScrollBar();
    int target = 0;
    if (index >= 1) {
        // With no rectangle for the index the list stays where it is.
        const std::optional<QRect> row = areas_.rowRect ? areas_.rowRect(index) : std::nullopt;
        if (!row)
            return;
        // The row's middle in the middle of the visible part.
        target = row->center().y() - eventListScroll_->viewport()->height() / 2;
    }
    // Rows near an end cannot be centred. In a viewport 300 high, a row whose middle is at 60
    // gives -90 and becomes 0; one at 500 gives 350, and with a maximum of 250 becomes 250.
    target = std::clamp(target, bar->minimum(), bar->maximum());
    if (!animated || index < 1) {
        bar->setValue(target);
        return;
    }
    // No start value is set, so the movement begins at the bar's current position. The bar is the
    // parent, so an unfinished animation goes with it.
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(300);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QPoint MainViewController::monthPickerPosition() const {
    // Centred under the title.
    const int pickerWidth = monthPickerMenu_->sizeHint().width();
    return {titleLabel_->width() / 2 - pickerWidth / 2, titleLabel_->height()};
}

void MainViewController::showMenuAtButton(QMenu* menu, QWidget* button) {
    // Opens at the button's lower left corner. popup returns at once, so the menu has to outlive
    // this call: the settings menu through its owner, the create menu until it closes.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace orvo::app
