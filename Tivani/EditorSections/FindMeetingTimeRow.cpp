/*
 * Offers a button that searches for free times and shows the suggestions in a popup. Each
 * stateChanged of the view model runs refresh(), which settles whether the row is visible and the
 * button enabled. A click runs findTime(), which hands the editor's attendees, dates and time zone
 * to the search model and then opens a list on that same model. Choosing a suggestion runs
 * apply(), which writes its start and end to the view model and closes the popup.
 */
#include "Tivani/EditorSections/FindMeetingTimeRow.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EventEditorViewModel.h"
#include "Tivani/People/FindMeetingTimeList.h"
#include "Tivani/People/FindMeetingTimeModel.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "RoridoDizi/L10n.h"
#include "platform/foundation/Calendar.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo::app {

namespace {

using core::L10n;

constexpr int captionPixels = 11;
constexpr int caption2Pixels = 10;
constexpr int iconPixels = 13;
constexpr int bottomInset = 6;

QFont pixelFont(const QFont& base, int pixels) {
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

QString buttonToolTip(bool hasAccount) {
    if (hasAccount)
        return L10n::text(QStringLiteral("Sugere horários em que os convidados estão livres"),
                          QStringLiteral("Suggests times when invitees are free"));
    return L10n::text(QStringLiteral("Conecte a conta Microsoft 365 em Ajustes › Contas para ver "
                                     "a disponibilidade dos convidados"),
                      QStringLiteral("Connect Microsoft 365 in Settings › Accounts to see "
                                     "invitees' availability"));
}

// Where a popup of `size` goes under `anchor`: centred below it, kept on the anchor's screen.
QPoint popupPosition(const QWidget& anchor, QSize size) {
    const QPoint below = anchor.mapToGlobal(QPoint(anchor.width() / 2, anchor.height()));
    // For an anchor 100 wide and a popup 300 wide, the left edge lands at 50 - 150, so 100 to the
    // left of the anchor's own. The popup starts 2 pixels below the anchor.
    QPoint origin(below.x() - size.width() / 2, below.y() + 2);
    const QScreen* screen = anchor.screen() ? anchor.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return origin;
    const QRect area = screen->availableGeometry();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A popup wider than the screen therefore starts at the left edge.
    origin.setX(
        std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    if (origin.y() + size.height() > area.bottom()) {
        // No room below: above the anchor instead.
        const int above = anchor.mapToGlobal(QPoint(0, 0)).y() - size.height() - 2;
        // When there is too little room above as well, the popup starts at the top of the screen
        // area, so that its beginning stays visible.
        origin.setY(std::max(area.top(), above));
    }
    return origin;
}

} // namespace

FindMeetingTimeRow::FindMeetingTimeRow(EventEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel),
      model_(new FindMeetingTimeModel(viewModel.calendarService()->meetingTimeFinder(), {}, this)),
      button_(new QPushButton(
          L10n::text(QStringLiteral("Encontrar horário"), QStringLiteral("Find a time")))),
      accountNote_(new QLabel(L10n::text(QStringLiteral("Precisa da conta Microsoft 365"),
                                         QStringLiteral("Needs Microsoft 365 account")))) {
    button_->setFont(pixelFont(button_->font(), captionPixels));
    button_->setIcon(kit::OrvoSymbols::icon(QStringLiteral("calendar.badge.clock"),
                                            palette().color(QPalette::ButtonText)));
    button_->setIconSize(QSize(iconPixels, iconPixels));
    button_->setAttribute(Qt::WA_MacSmallSize);
    accountNote_->setTextFormat(Qt::PlainText);
    accountNote_->setFont(pixelFont(accountNote_->font(), caption2Pixels));
    accountNote_->setForegroundRole(QPalette::PlaceholderText);
    // The layout makes the button and the note children of this row, which then deletes them.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(EditorMetrics::dividerInset, 0, EditorMetrics::dividerInset,
                               bottomInset);
    layout->setSpacing(6);
    layout->addWidget(button_, 0, Qt::AlignVCenter);
    layout->addWidget(accountNote_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    connect(button_, &QPushButton::clicked, this, &FindMeetingTimeRow::findTime);
    connect(&viewModel_, &EventEditorViewModel::stateChanged, this, &FindMeetingTimeRow::refresh);
    refresh();
}

FindMeetingTimeRow::~FindMeetingTimeRow() = default;

bool FindMeetingTimeRow::isPresented() const {
    // A closed popup is deleted only a little later, so the pointer may still be set; visibility
    // settles it.
    return popover_ && popover_->isVisible();
}

void FindMeetingTimeRow::refresh() {
    const bool shown = !viewModel_.isAllDay() && !viewModel_.attendees().empty();
    // Visibility is touched only on a change. isShown_ starts as true, so the first pass acts only
    // if there is nothing to show.
    if (shown != isShown_) {
        isShown_ = shown;
        // A row without a parent yet is shown with the parent it gets.
        if (!shown || parentWidget())
            setVisible(shown);
    }
    const bool hasAccount = viewModel_.calendarService()->microsoftAccount().has_value();
    if (hasAccount != hasAccount_) { // always at the first pass
        hasAccount_ = hasAccount;
        button_->setEnabled(hasAccount);
        button_->setToolTip(buttonToolTip(hasAccount));
        accountNote_->setVisible(!hasAccount);
    }
}

void FindMeetingTimeRow::findTime() {
    // The search calendar takes the event's selected time zone, the same one the list is given,
    // not the system's.
    const platform::Calendar calendar =
        platform::Calendar::current().withTimeZone(viewModel_.selectedTimeZone());
    model_->search(viewModel_.attendees(), viewModel_.startDate(), viewModel_.endDate(), calendar);
    openPopover();
}

void FindMeetingTimeRow::openPopover() {
    if (popover_)
        popover_->close();
    // This row's child, deleted once closed; nobody awaits it.
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(1, 1, 1, 1);
    // Ties the popup's size to its contents, so it grows and shrinks with the list. Its position
    // is worked out once, from the size at opening.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new FindMeetingTimeList(
        *model_, viewModel_.selectedTimeZone(),
        [this](const core::MeetingTimeSuggestion& suggestion) { apply(suggestion); }));
    // The size has to be settled before the move, since popupPosition() centres and fits the popup
    // by it.
    popover->adjustSize();
    popover->move(popupPosition(*button_, popover->size()));
    popover_ = popover;
    popover->show();
}

// Closing comes last, after both dates have been read from the suggestion, which the list passes
// by reference. popover_ becomes null by itself when the popup is deleted, hence the check.
void FindMeetingTimeRow::apply(const core::MeetingTimeSuggestion& suggestion) {
    viewModel_.setStartDate(suggestion.start);
    viewModel_.setEndDate(suggestion.end);
    if (popover_)
        popover_->close();
}

} // namespace orvo::app
