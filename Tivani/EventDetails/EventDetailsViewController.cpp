/*
 * Builds the details of one event as a fixed-width scrolling column of sections above a footer.
 * The constructor settles the scale and the content width, then adds the sections in the order
 * they are shown; setUpLink has to come first, since addInformation places the two buttons it
 * makes. Link state, coordinates and weather arrive through subscriptions held in disposeBag_. The
 * thumbnail, the map tiles and long texts are filled in by coroutines, which check through guarded
 * pointers that their widgets still exist. Clicks go back to the view model.
 */
#include "Tivani/EventDetails/EventDetailsViewController.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/Controls/ImageButton.h"
#include "Tivani/Controls/Label.h"
#include "Tivani/Controls/Scaling.h"
#include "Tivani/EventDetails/ContextMenu.h"
#include "Tivani/EventDetails/CursorButton.h"
#include "Tivani/Controls/ElidedLabel.h"
#include "Tivani/EventDetails/MapView.h"
#include "Tivani/EventDetails/NotesDocument.h"
#include "Tivani/EventDetails/SystemColors.h"
#include "Tivani/EventDetails/TemperatureText.h"
#include "Tivani/People/AttendeeAvatar.h"
#include "Tivani/People/PeoplePhotosPermissionButton.h"
#include "Tivani/People/ShareEventButton.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Popover/PopoverWindow.h"
#include "Tivani/Settings/BrowserPicker.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/Map.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace orvo::app {
namespace {

namespace rx = platform::rx;
using core::EventStatus;

// The user's text scaling; a store without the preference reads 0, which means unscaled.
rx::Observable<double> textScaling() {
    return Scaling::observable() | rx::map([](double factor) { return factor > 0 ? factor : 1.0; });
}

// Takes the size as given, without the user's scaling: scaled labels get an observable beside the
// font, and the text browsers a size already multiplied by scaling_.
QFont systemFont(double pointSize) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    return font;
}

// A hairline in the tertiary label colour, redrawn with the palette.
class Separator : public QWidget {
public:
    Separator() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), SystemColors::tertiaryLabel(palette()));
    }
};

QLabel* selectableLabel(const QString& text, const QFont& font) {
    auto* label = new Label(text, font, std::nullopt, Qt::AlignLeft | Qt::AlignTop, textScaling());
    // Markup in a title or a location shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Wrapped text is as tall as its lines at the column's width; the column, and the scroll
    // area around it, then size it by that rather than by a guess at some other width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

QString statusTitle(EventStatus status) {
    switch (status) {
    case EventStatus::accepted:
        return Strings::Event::Status::accepted();
    case EventStatus::maybe:
        return Strings::Event::Status::maybe();
    case EventStatus::pending:
        return Strings::Event::Status::pending();
    case EventStatus::declined:
        return Strings::Event::Status::declined();
    // Ends in the empty title. addFooter makes no answer button for this status, so the empty text
    // is not shown there.
    case EventStatus::unknown:
        break;
    }
    return {};
}

QIcon statusIcon(EventStatus status) {
    const QString group = QStringLiteral("EventStatus");
    switch (status) {
    case EventStatus::accepted:
        return Icons::icon(group, QStringLiteral("accepted"), SystemColors::green());
    case EventStatus::maybe:
        return Icons::icon(group, QStringLiteral("maybe"), SystemColors::orange());
    case EventStatus::declined:
        return Icons::icon(group, QStringLiteral("declined"), SystemColors::red());
    // Pending and unknown share the gray mark: a participant's row shows an icon whatever the
    // status is.
    case EventStatus::pending:
    case EventStatus::unknown:
        break;
    }
    return Icons::icon(group, QStringLiteral("pending"), SystemColors::gray());
}

QPushButton* footerButton(const QString& title) {
    auto* button = new CursorButton();
    button->setText(title);
    return button;
}

// Its caller drops the task, so this runs on by itself and may resume after the view has closed;
// the guarded pointer tells. Without a usable image the button stays hidden.
QCoro::Task<void> fillThumbnail(QPointer<QToolButton> button,
                                QCoro::Task<std::optional<QImage>> fetching, int width) {
    const std::optional<QImage> image = co_await std::move(fetching);
    if (!button || !image || image->width() <= 0)
        co_return;
    // At a width of 280, a 1600 by 900 image would be 157 high. The limit makes that 150, and
    // keeping the proportions then narrows the picture to 266.
    const int height = std::min(150, width * image->height() / image->width());
    const QPixmap picture = QPixmap::fromImage(
        image->scaled(QSize(width, height), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
    button->show();
}

// The map joins the column only once it has tiles. If none could be loaded it is deleted, and no
// gap is left where it would have been.
QCoro::Task<void> fillMap(QPointer<QVBoxLayout> layout, QPointer<MapView> map,
                          MapTileProviding* tiles, core::Coordinates centre, int index, int width) {
    QCoro::Task<std::vector<std::pair<QRectF, QImage>>> loading =
        MapView::loadTiles(*tiles, centre, width);
    std::vector<std::pair<QRectF, QImage>> loaded = co_await std::move(loading);
    // Both belong to the view and may have gone with it during the wait. The map already has the
    // column as its parent, so there is nothing to delete here.
    if (!layout || !map)
        co_return;
    if (loaded.empty()) {
        map->deleteLater();
        co_return;
    }
    map->setTiles(std::move(loaded), width);
    // The index was taken while the column was being built. Capping it at the present count keeps
    // it valid: asked for 7 with 5 items present, the map goes to the end.
    layout->insertWidget(std::min(index, layout->count()), map);
    map->show();
}

// Text this short is made at once: a trip to a worker would open the details without it.
constexpr qsizetype longestTextMadeAtOnce = 4096;

void showDocument(QTextBrowser& browser, std::unique_ptr<NotesDocument> document,
                  int maximumHeight) {
    // Laid out at the browser's width already, where it was made.
    const int contentHeight = static_cast<int>(std::ceil(document->size().height())) + 2;
    NotesDocument* shown = document.release();
    // setDocument does not take ownership, so the browser is made the parent first; the document
    // then lives as long as the browser does.
    shown->setParent(&browser);
    browser.setDocument(shown);
    browser.setFixedHeight(maximumHeight > 0 ? std::min(maximumHeight, contentHeight)
                                             : contentHeight);
}

// The browser owns the place the text goes to and the view owns the browser: a view closed
// before the worker answers takes the browser with it, and the document then goes with this
// coroutine.
QCoro::Task<void> fillText(QPointer<QTextBrowser> browser,
                           QCoro::Task<std::unique_ptr<NotesDocument>> making, int maximumHeight) {
    std::unique_ptr<NotesDocument> document = co_await std::move(making);
    if (!browser)
        co_return;
    // addText hid the browser for the wait. Its height is set before it is shown, so it appears at
    // its final size.
    showDocument(*browser, std::move(document), maximumHeight);
    browser->show();
}

} // namespace

EventDetailsViewController::EventDetailsViewController(
    std::shared_ptr<EventDetailsViewModel> viewModel, MapTileProviding* tiles, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), tiles_(tiles) {
    // Read once: the view's width and the text browsers' fonts stay at this value while the view
    // lives, whereas labels given textScaling() can follow later changes.
    scaling_ = (textScaling() | rx::lastValue()).value_or(1.0);
    // A scale of 1.25 makes the view 400 pixels wide.
    setFixedWidth(static_cast<int>(std::lround(320 * scaling_)));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 12);
    outer->setSpacing(8);
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->viewport()->setAutoFillBackground(false);
    details_ = new QWidget();
    details_->setAutoFillBackground(false);
    // The column keeps the scroll bar's room whether it shows or not, so every text is laid
    // out once, at the one width it is shown at.
    details_->setFixedWidth(width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // What is left between the two side margins of 12 set below. At a scale of 1 with a scroll bar
    // of 14 pixels, that is 320 - 14 - 24 = 282. Pictures, map and text browsers all use this
    // width.
    contentWidth_ = details_->width() - 24;
    detailsLayout_ = new QVBoxLayout(details_);
    detailsLayout_->setContentsMargins(12, 0, 12, 0);
    detailsLayout_->setSpacing(6);
    outer->addWidget(scrollArea_);

    setUpLink();
    addInformation();
    addParticipants();
    addNotes();
    addAttachments();
    addFooter();
    // Takes up spare height, so that short details stay at the top.
    detailsLayout_->addStretch(1);
    scrollArea_->setWidget(details_);
    // addFooter has made footer_ by now. It lies outside the scroll area, so its buttons stay in
    // view however long the details are.
    outer->addLayout(footer_);

    // The weak pointer lets the handler find out whether the view still exists before it uses
    // `this`.
    std::weak_ptr<bool> alive = alive_;
    disposeBag_.insert(viewModel_->close().subscribe(nullptr, nullptr, [this, alive] {
        if (!alive.expired())
            closeDetails();
    }));
}

EventDetailsViewController::~EventDetailsViewController() = default;

// Asks for the content's height up to 80 per cent of the screen's available height; the footer and
// the spaces come on top. With 1000 pixels available, content of 1200 and a footer of 30, the
// result is 800 + 30 + 32 = 862. Without a screen the limit is 600.
QSize EventDetailsViewController::sizeHint() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int limit = screen ? static_cast<int>(screen->availableGeometry().height() * 0.8) : 600;
    const int contentWidth = width() > 0 ? width() : minimumWidth();
    // heightForWidth gives -1 when nothing in the column depends on its width; the plain size hint
    // serves then.
    const int content = details_->heightForWidth(contentWidth) > 0
                            ? details_->heightForWidth(contentWidth)
                            : details_->sizeHint().height();
    const int footer = footer_->sizeHint().height();
    // The numbers repeat the constructor's outer margins, 12 above and 12 below, and its spacing
    // of 8 between scroll area and footer. A change there has to be made here too.
    return {contentWidth, std::min(content, limit) + footer + 12 + 12 + 8};
}

// Together with popoverDidClose, this keeps the model told whether the details are on screen.
void EventDetailsViewController::popoverDidShow(Popover&) {
    viewModel_->isShowingObserver().onNext(true);
}

void EventDetailsViewController::popoverDidClose(Popover&) {
    viewModel_->isShowingObserver().onNext(false);
}

// Inside a popover it is the popover's window that has to close. Without one, the view closes
// itself only when it is a window of its own; embedded in another widget, it stays.
void EventDetailsViewController::closeDetails() {
    if (auto popover = popover_.lock(); popover && popover->window()) {
        popover->window()->close();
        return;
    }
    if (isWindow())
        close();
}

void EventDetailsViewController::addSeparator() {
    detailsLayout_->addWidget(new Separator());
}

void EventDetailsViewController::setUpLink() {
    // Both buttons are made even when there is no link, and without a parent: addInformation uses
    // them in either case and brings them into the column.
    linkButton_ = new ImageButton(QIcon());
    copyLinkButton_ = new ImageButton(QIcon());
    const auto& link = viewModel_->link();
    if (!link) {
        linkButton_->hide();
        copyLinkButton_->hide();
        return;
    }
    // The handler holds a guarded pointer to the button instead of `this`, so a value that comes
    // after the button is gone is ignored. The copy button's handler works the same way.
    QPointer<QToolButton> linkButton = linkButton_;
    const bool isMeeting = link->isMeeting;
    disposeBag_.insert(viewModel_->isInProgress().subscribe([linkButton, isMeeting](bool running) {
        if (!linkButton)
            return;
        const QColor tint = running ? SystemColors::controlAccent(linkButton->palette())
                                    : SystemColors::secondaryLabel(linkButton->palette());
        // The same symbol names as linkIcon uses for the event menu, so that button and menu
        // agree; a new symbol belongs in both places.
        const QString name = !isMeeting ? QStringLiteral("link")
                             : running  ? QStringLiteral("video_fill")
                                        : QStringLiteral("video");
        linkButton->setIcon(Icons::icon(QStringLiteral("Event"), name, tint));
    }));
    connect(linkButton_, &QToolButton::clicked, this, [this] { viewModel_->linkTapped(); });

    QPointer<QToolButton> copyButton = copyLinkButton_;
    disposeBag_.insert(viewModel_->copyLinkState().subscribe([copyButton](CopyLinkState state) {
        if (!copyButton)
            return;
        const QString name =
            state == CopyLinkState::copy ? QStringLiteral("copy") : QStringLiteral("copied");
        copyButton->setIcon(Icons::icon(QStringLiteral("EventDetails"), name,
                                        SystemColors::secondaryLabel(copyButton->palette())));
    }));
    connect(copyLinkButton_, &QToolButton::clicked, this, [this] { viewModel_->copyLinkTapped(); });
}

void EventDetailsViewController::addInformation() {
    if (!viewModel_->title().isEmpty()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(4);
        QLabel* title = selectableLabel(viewModel_->title(), systemFont(16));
        row->addWidget(title, 1, Qt::AlignTop);
        // If setUpLink hid the button, it stays hidden in the row and the title gets its room.
        row->addWidget(linkButton_, 0, Qt::AlignTop);
        detailsLayout_->addLayout(row);
    } else {
        // With no title there is no row to hold the button. Making it a child of the column still
        // gives it an owner that deletes it; the copy button is treated alike when there is no
        // address.
        linkButton_->setParent(details_);
        linkButton_->hide();
    }
    if (!viewModel_->url().isEmpty()) {
        addSeparator();
        auto* row = new QHBoxLayout();
        row->setContentsMargins(2, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(copyLinkButton_, 0, Qt::AlignVCenter);
        auto* url = new ElidedLabel(viewModel_->url(), systemFont(12), textScaling());
        url->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(url, 1);
        // The column owns the picker and its list: both go with the details.
        if (const auto& browsers = viewModel_->browserPickerViewModel()) {
            auto* picker = new BrowserPicker(browsers);
            // An icon and an arrow: screen readers name it as the calendar settings do.
            picker->setAccessibleName(Strings::Settings::Calendar::preferredBrowser());
            row->addWidget(picker, 0, Qt::AlignVCenter);
        }
        detailsLayout_->addLayout(row);
        if (viewModel_->canShowThumbnail())
            addThumbnail();
    } else {
        copyLinkButton_->setParent(details_);
        copyLinkButton_->hide();
    }
    addLocation();
    if (!viewModel_->duration().isEmpty()) {
        addSeparator();
        detailsLayout_->addWidget(selectableLabel(viewModel_->duration(), systemFont(13)));
    }
}

void EventDetailsViewController::addThumbnail() {
    auto* button = new ImageButton(QIcon());
    // Hidden, the button takes no room in the column until fillThumbnail has a picture for it.
    button->hide();
    connect(button, &QToolButton::clicked, this, [this] { viewModel_->linkTapped(); });
    detailsLayout_->addWidget(button, 0, Qt::AlignHCenter);
    // Dropping the task does not stop the coroutine, which runs on without its handle. With
    // nothing to fetch, the button simply stays hidden.
    if (auto fetching = viewModel_->fetchThumbnail())
        static_cast<void>(fillThumbnail(button, std::move(*fetching), contentWidth_));
}

void EventDetailsViewController::addLocation() {
    const QString& location = viewModel_->location();
    if (location.isEmpty())
        return;
    addSeparator();
    QLabel* label = selectableLabel(location, systemFont(12));
    // Map and weather come together: when the model rules out the map, the location stands alone
    // and no room is kept for a forecast.
    if (!viewModel_->canShowMap()) {
        detailsLayout_->addWidget(label);
        return;
    }
    auto* row = new QHBoxLayout();
    row->addWidget(label, 1);
    auto* weatherBox = new QWidget();
    // Keeps some room from the start, so that a forecast arriving later moves the location's text
    // less.
    weatherBox->setMinimumSize(30, 26);
    row->addWidget(weatherBox, 0, Qt::AlignVCenter);
    detailsLayout_->addLayout(row);
    // Counted after the row was added, this is the position just below it: if the row is item 4,
    // counting from 0, the count is 5 and the map goes there.
    addMap(detailsLayout_->count());
    addWeather(weatherBox);
}

// Without a tile source there is no map, and the coordinates are not subscribed to.
void EventDetailsViewController::addMap(int index) {
    if (!tiles_)
        return;
    QPointer<QVBoxLayout> layout = detailsLayout_;
    QPointer<QWidget> self = this;
    MapTileProviding* tiles = tiles_;
    const int mapWidth = contentWidth_;
    disposeBag_.insert(viewModel_->coordinates().subscribe(
        [self, layout, tiles, index, mapWidth](core::Coordinates centre) {
            if (!self)
                return;
            // The guarded pointer was made from `this`, so the cast only restores the type it had.
            auto* view = static_cast<EventDetailsViewController*>(self.data());
            // The map's click handler holds the model weakly, so the map does not keep it alive; a
            // click after the model has gone does nothing.
            std::weak_ptr<EventDetailsViewModel> model = view->viewModel_;
            auto* map = new MapView(centre, [model, centre] {
                if (auto details = model.lock())
                    details->openMaps(centre);
            });
            // Hidden and given a parent before the tiles load: without a parent nothing would own
            // the map if the view closed meanwhile, and if visible it would lie over the column
            // before fillMap puts it in its place.
            map->hide();
            map->setParent(view->details_);
            static_cast<void>(fillMap(layout, map, tiles, centre, index, mapWidth));
        }));
}

void EventDetailsViewController::addWeather(QWidget* box) {
    QPointer<QWidget> target = box;
    disposeBag_.insert(viewModel_->weather().subscribe([target](const EventWeather& forecast) {
        // An empty list of hours ends it for an all-day event as well; for a timed one, front()
        // below depends on there being an hour.
        if (!target || forecast.weather.hours.empty())
            return;
        QString symbol;
        QStringList temperatures;
        // An all-day event shows the day's symbol with its low and high, a timed one the symbol
        // and temperature of the first hour in the forecast.
        if (forecast.isAllDay) {
            symbol = forecast.weather.day.symbolName;
            temperatures << temperatureText(forecast.weather.day.lowTemperature)
                         << temperatureText(forecast.weather.day.highTemperature);
        } else {
            symbol = forecast.weather.hours.front().symbolName;
            temperatures << temperatureText(forecast.weather.hours.front().temperature);
        }
        // With a symbol that cannot be drawn the temperatures are left out too, and the box stays
        // blank.
        if (!kit::OrvoSymbols::contains(symbol))
            return;
        auto* layout = new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        auto* image = new QLabel();
        image->setPixmap(kit::OrvoSymbols::pixmap(symbol, QSize(18, 18),
                                                  SystemColors::label(target->palette()),
                                                  target->devicePixelRatioF()));
        layout->addWidget(image, 0, Qt::AlignHCenter);
        // Two temperatures have to share the narrow box, so they are set at 10 points where a
        // single one gets 12.
        auto* text =
            new Label(temperatures.join(u' '), systemFont(temperatures.size() == 1 ? 12 : 10),
                      std::nullopt, Qt::AlignHCenter, textScaling());
        layout->addWidget(text, 0, Qt::AlignHCenter);
    }));
}

void EventDetailsViewController::addParticipants() {
    const auto& participants = viewModel_->participants();
    if (participants.empty())
        return;
    addSeparator();
    // Asking for colleagues' photos only makes sense when someone has an address.
    if (std::any_of(participants.begin(), participants.end(),
                    [](const core::Participant& participant) { return participant.email; })) {
        auto* heading = new QHBoxLayout();
        heading->addStretch();
        heading->addWidget(new PeoplePhotosPermissionButton());
        detailsLayout_->addLayout(heading);
    }
    // Photos of a Microsoft event's people may come from its organisation; elsewhere the
    // address decides.
    const std::optional<bool> allowsRemotePhoto =
        viewModel_->event().calendarID().source == core::CalendarSourceKind::microsoft
            ? std::optional(true)
            : std::nullopt;
    auto* list = new QWidget();
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(3);
    std::vector<QPointer<QLabel>> names;
    for (const core::Participant& participant : participants) {
        auto* row = new QHBoxLayout();
        row->setSpacing(6);
        auto* mark = new QLabel();
        mark->setPixmap(statusIcon(participant.status).pixmap(QSize(14, 14)));
        row->addWidget(mark);
        row->addWidget(new AttendeeAvatar(
            participant.name.isEmpty() ? std::nullopt : std::optional(participant.name),
            participant.email, 18, allowsRemotePhoto));
        QString name = participant.name;
        // Both additions can follow one name, the organiser's first, when the user organised the
        // event.
        if (participant.isOrganizer)
            name += QStringLiteral(" (") + Strings::Event::Details::Participant::organizer() + u')';
        if (participant.isCurrentUser)
            name += QStringLiteral(" (") + Strings::Event::Details::Participant::me() + u')';
        // Plain labels, scaled together below: one subscription for the whole list.
        auto* label = new QLabel(name);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The width the text would like is ignored, so a long name cannot widen the list beyond
        // the column; the row's stretch gives the label what is left.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        names.push_back(label);
        row->addWidget(label, 1);
        rows->addLayout(row);
    }
    // One handler sets the font of the whole list, passing over labels that are already gone. A
    // factor of 1.5 gives 18 points.
    disposeBag_.insert(textScaling().subscribe([names](double factor) {
        const QFont scaled = systemFont(12 * factor);
        for (const QPointer<QLabel>& label : names) {
            if (label)
                label->setFont(scaled);
        }
    }));
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setWidget(list);
    // The list takes the height it needs up to 222 pixels and scrolls beyond that: 140 stays 140,
    // while 400 becomes 222.
    scroll->setFixedHeight(std::min(222, list->sizeHint().height()));
    detailsLayout_->addWidget(scroll);
}

// Adds a separator and a browser for one text; for a missing or empty text it adds nothing and
// returns null. The browser takes its place in the column at once, even when a worker still has to
// make the document, so the order of the sections does not depend on which text is ready first.
QTextBrowser* EventDetailsViewController::addText(const std::optional<QString>& text,
                                                  const QFont& font, int maximumHeight) {
    if (!text || text->isEmpty())
        return nullptr;
    auto* browser = new QTextBrowser();
    // The browser follows no link by itself: a click only emits anchorClicked, and the model
    // decides what happens with the address.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->viewport()->setAutoFillBackground(false);
    browser->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The document is laid out at this same width on either path below, so the height showDocument
    // reads from it fits the browser.
    browser->setFixedWidth(contentWidth_);
    connect(browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { viewModel_->openNoteLink(url); });
    addSeparator();
    detailsLayout_->addWidget(browser);
    const QColor colour = SystemColors::label(palette());
    // The size counts UTF-16 units: a text of 4096 is still made here, one of 4097 goes to the
    // worker.
    if (text->size() <= longestTextMadeAtOnce) {
        std::unique_ptr<NotesDocument> document = NotesDocument::make(*text, font, colour);
        document->setTextWidth(contentWidth_);
        showDocument(*browser, std::move(document), maximumHeight);
    } else {
        // Hidden until fillText has the document, so no empty box shows during the wait.
        browser->hide();
        static_cast<void>(
            fillText(browser, NotesDocument::makeOffMainThread(*text, font, colour, contentWidth_),
                     maximumHeight));
    }
    return browser;
}

void EventDetailsViewController::addNotes() {
    const std::optional<QString>& notes = viewModel_->notes();
    addText(notes, systemFont(13 * scaling_), 0);
    const bool hasNotes = notes && !notes->isEmpty();
    // Below notes, the meeting's text is held to 150 pixels and scrolls within them. Standing
    // alone it gets 0, meaning its full height, as the notes do.
    addText(viewModel_->meetingInfo(), systemFont(12 * scaling_), hasNotes ? 150 : 0);
}

void EventDetailsViewController::addAttachments() {
    // A copy of its own, so that sorting leaves the model's order alone.
    std::vector<core::Attachment> attachments = viewModel_->attachments();
    if (attachments.empty())
        return;
    // Compares the names by character code, so Z.pdf comes before a.pdf. Files with equal names
    // keep the model's order, because the sort is stable.
    std::stable_sort(attachments.begin(), attachments.end(),
                     [](const auto& a, const auto& b) { return a.fileName < b.fileName; });
    addSeparator();
    const QLocale locale;
    for (const core::Attachment& attachment : attachments) {
        auto* row = new QHBoxLayout();
        row->setSpacing(4);
        auto* clip = new QLabel();
        clip->setPixmap(Icons::icon(QStringLiteral("Event"), QStringLiteral("attachment"),
                                    SystemColors::secondaryLabel(palette()))
                            .pixmap(QSize(13, 13)));
        row->addWidget(clip);
        auto* name = new CursorButton();
        name->setText(attachment.fileName);
        name->setFont(systemFont(12));
        name->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 2px;"));
        // As with the participants' names, a long file name gives way instead of widening the
        // column.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The handler keeps its own copy of the attachment, since the sorted list is gone by the
        // time of a click.
        connect(name, &QPushButton::clicked, this,
                [this, attachment] { viewModel_->openAttachment(attachment); });
        row->addWidget(name, 1);
        // Shown only when the size is known, in steps of 1000 and without decimals: 2,300,000
        // bytes read as 2 MB.
        if (attachment.fileSize) {
            auto* size = new Label(
                locale.formattedDataSize(*attachment.fileSize, 0, QLocale::DataSizeSIFormat),
                systemFont(10), SystemColors::secondaryLabel(palette()),
                Qt::AlignRight | Qt::AlignVCenter, textScaling());
            row->addWidget(size);
        }
        detailsLayout_->addLayout(row);
    }
}

void EventDetailsViewController::addFooter() {
    // Share has a row of its own: the footer is full with an answer and Skip.
    if (viewModel_->type().isEvent()) {
        auto* share = new QHBoxLayout();
        share->setContentsMargins(12, 0, 12, 0);
        share->addStretch(1);
        // The workspace belongs to the application and outlives every popover.
        std::shared_ptr<WorkspaceServiceProviding> workspace(viewModel_->workspace(),
                                                             [](WorkspaceServiceProviding*) {});
        // The pointer passed on has a deleter that does nothing, so releasing the last copy leaves
        // the workspace alone.
        share->addWidget(new ShareEventButton(viewModel_->event(),
                                              ShareEventButton::desktopServices(workspace)));
        detailsLayout_->addLayout(share);
    }
    addSeparator();
    // Made without a parent here; the constructor puts it into the outer layout once the sections
    // are done.
    footer_ = new QHBoxLayout();
    footer_->setContentsMargins(12, 0, 12, 0);
    footer_->setSpacing(4);
    QPushButton* open = footerButton(Strings::Event::Action::open());
    connect(open, &QPushButton::clicked, this, [this] { viewModel_->openTapped(); });
    footer_->addWidget(open);
    if (viewModel_->showSkip()) {
        QPushButton* skip = footerButton(Strings::Event::Action::skip());
        skip->setIcon(Icons::icon(QStringLiteral("Event"), QStringLiteral("skip")));
        // Right to left puts the icon behind the text; the reminder's arrow below uses the same
        // means.
        skip->setLayoutDirection(Qt::RightToLeft);
        connect(skip, &QPushButton::clicked, this, [this] { viewModel_->skipTapped(); });
        footer_->addStretch(1);
        footer_->addWidget(skip);
    }
    std::shared_ptr<ContextMenuViewModel> menu = viewModel_->makeContextMenuViewModel();
    const core::EventType type = viewModel_->type();
    QPushButton* options = nullptr;
    // The button shows the user's present answer when there is one to show, and a reminder gets a
    // general options button. In other cases, or when the model gives no menu, there is no button.
    if (menu && type.isEvent() && viewModel_->status() != EventStatus::unknown) {
        options = footerButton(statusTitle(viewModel_->status()));
        options->setIcon(statusIcon(viewModel_->status()));
    } else if (menu && type.isReminder()) {
        options = footerButton(Strings::Reminder::Options::button());
        options->setIcon(
            Icons::icon(QStringLiteral("EventDetails"), QStringLiteral("optionsArrow")));
        options->setLayoutDirection(Qt::RightToLeft);
    }
    if (options) {
        footer_->addStretch(1);
        footer_->addWidget(options);
        // The details view's own, gone with it and its popover; a command chosen in it
        // outlives it (EventOptionsCommandKeeper).
        optionsMenu_ = new ContextMenu(menu, this);
        // The menu opens at the button's lower left corner. popup returns at once, so no nested
        // event loop runs while the menu is open.
        connect(options, &QPushButton::clicked, this, [this, options] {
            if (optionsMenu_)
                optionsMenu_->popup(options->mapToGlobal(QPoint(0, options->height())));
        });
    }
    // Skip and the options button each bring a stretch in front of them. A count of 1 means that
    // Open is alone, and the stretch put before it moves it to the right edge.
    if (footer_->count() == 1)
        footer_->insertStretch(0, 1);
}

} // namespace orvo::app
