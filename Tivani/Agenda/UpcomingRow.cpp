/*
 * Paints one event with its relative start time and shows its card in a popover on a click or an
 * accessibility press. The row holds its own copy of the event, so model signals only lead to
 * refresh(), which decides on the Join button and repaints. The popover and its card are owned
 * separately, and both openDetails() and the destructor release the popover before deleting the
 * card.
 */
#include "Tivani/Agenda/UpcomingRow.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/EventFormat.h"
#include "Tivani/Agenda/OrvoBlue.h"
#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/EventDetails/MeetingLink.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Popover/PopoverPlacement.h"
#include "Tivani/Popover/PopoverWindow.h"

#include "RoridoDizi/L10n.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace orvo::app {

using AgendaPainting::pixelFont;

namespace {

constexpr int barWidth = 3;
constexpr int spacing = 8;

} // namespace

// link_ is taken from event_ and not from the parameter, which has been moved from by then; this
// relies on event_ being declared before link_.
UpcomingRow::UpcomingRow(core::EventModel event, AgendaViewModel& model,
                         std::shared_ptr<WorkspaceServiceProviding> workspace,
                         AgendaEventCardFactory eventCard, QWidget* parent)
    : QWidget(parent), kit::PaintedItemSource(this), event_(std::move(event)), model_(model),
      workspace_(std::move(workspace)), eventCard_(std::move(eventCard)),
      link_(MeetingLink::url(event_)) {
    setAccessibleName(event_.title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    join_ =
        new QPushButton(core::L10n::text(QStringLiteral("Entrar"), QStringLiteral("Join")), this);
    join_->setFont(pixelFont(font(), 11, QFont::Medium));
    join_->setDefault(true);
    join_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                        " border-radius: 4px; padding: 2px 8px; }")
                             .arg(orvoBlue().name()));
    join_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Every row's button reads "Join"; the description tells whose meeting it joins.
    join_->setAccessibleDescription(event_.title);
    connect(join_, &QPushButton::clicked, this, [this] {
        if (link_ && workspace_)
            MeetingLink::open(*link_, *workspace_);
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the button to the right edge; title and time are painted, not laid out,
    // in the space to its left.
    layout->addStretch(1);
    layout->addWidget(join_, 0, Qt::AlignVCenter);
    connect(&model_, &AgendaViewModel::nowChanged, this, &UpcomingRow::refresh);
    connect(&model_, &AgendaViewModel::calendarChanged, this, &UpcomingRow::refresh);
    refresh();
}

// Closes an open popover before letting go of it, then deletes the card. card_ is a QPointer, so
// if the card is already gone it is null and the delete does nothing.
UpcomingRow::~UpcomingRow() {
    if (details_ && details_->isOpen())
        details_->window()->close();
    details_.reset();
    delete card_;
}

QString UpcomingRow::timeText() const {
    return EventFormat::relativeStart(event_, model_.now(), model_.calendar(), model_.clockNow());
}

void UpcomingRow::refresh() {
    // A start 14 minutes away gives 840, below 900, so the button shows. Once the event has
    // started the difference is negative and the button stays.
    join_->setVisible(link_ && event_.start.secondsSince(model_.now()) < joinLead);
    // The time text moves with the clock.
    hostItemChanged();
    update();
}

std::optional<kit::PaintedItem> UpcomingRow::hostItem() {
    kit::PaintedItem item;
    item.role = QAccessible::Button;
    item.name = event_.title;
    item.description = timeText();
    item.press = [this] { openDetails(); };
    return item;
}

// details_ stays set after the popover closes, until the next opening or the destructor, so the
// pointer alone does not mean that a card is showing.
bool UpcomingRow::showsDetails() const {
    return details_ && details_->isOpen();
}

// Uses the same fonts and 1 pixel gap as paintEvent(), so change them together. The button's
// height counts even while it is hidden, so the row does not grow when Join appears.
QSize UpcomingRow::sizeHint() const {
    const int title = QFontMetrics(pixelFont(font(), 12, QFont::Medium)).height();
    const int time = QFontMetrics(pixelFont(font(), 11, QFont::Normal)).height();
    return {200, std::max(title + 1 + time, join_->sizeHint().height())};
}

void UpcomingRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 1, barWidth, height() - 2), barWidth / 2.0, barWidth / 2.0);
    painter.fillPath(bar, GridColor::of(event_.calendar.colorValue).resolved(palette()));

    const int left = barWidth + spacing;
    // Text may run to the edge only while the button is hidden; otherwise it is elided before
    // reaching it.
    const int right = join_->isVisible() ? join_->x() - spacing : width();
    const QFont titleFont = pixelFont(font(), 12, QFont::Medium);
    const QFont timeFont = pixelFont(font(), 11, QFont::Normal);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics timeMetrics(timeFont);
    // Centres the two lines as a block: a height of 40 with lines of 16 and 14 leaves 9, so the
    // title starts at 4.
    const int top = (height() - titleMetrics.height() - 1 - timeMetrics.height()) / 2;
    painter.setFont(titleFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(left, top, right - left, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(event_.title, Qt::ElideRight, right - left));
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55F);
    painter.setFont(timeFont);
    painter.setPen(secondary);
    painter.drawText(
        QRect(left, top + titleMetrics.height() + 1, right - left, timeMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        timeMetrics.elidedText(timeText(), Qt::ElideRight, right - left));
}

// Letting go outside the row cancels the click.
void UpcomingRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openDetails();
}

void UpcomingRow::openDetails() {
    if (!eventCard_ || showsDetails())
        return;
    // A popover closed earlier may still be held here; it and its card go before new ones are
    // made.
    details_.reset();
    delete card_;
    details_ = Popover::make();
    // The card's close callback holds the popover weakly; a strong pointer could keep the popover
    // alive through its own content.
    std::weak_ptr<Popover> popover = details_;
    QWidget* card = eventCard_(event_, model_, [popover] {
        if (auto open = popover.lock(); open && open->isOpen())
            open->window()->close();
    });
    if (!card)
        return;
    card_ = card;
    details_->setContent(card);
    const QRectF anchor(mapToGlobal(QPoint(0, 0)), size());
    details_->present(anchor, PopoverEdge::maxX, 6, false);
}

} // namespace orvo::app
