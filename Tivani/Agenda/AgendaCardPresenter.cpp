/*
 * Shows one event card at a time: opening closes the previous card, asks the factory for a new one
 * and presents it in a popover at the anchor. The key is stored only after the factory has
 * returned a card. What counts as shown follows the popover, so a popover that is no longer open
 * yields no key.
 */
#include "Tivani/Agenda/AgendaCardPresenter.h"

#include "Tivani/Popover/Popover.h"
#include "Tivani/Popover/PopoverPlacement.h"
#include "Tivani/Popover/PopoverWindow.h"

#include <QWidget>

namespace orvo::app {

AgendaCardPresenter::AgendaCardPresenter(AgendaEventCardFactory factory,
                                         AgendaEventActions& actions)
    : factory_(std::move(factory)), actions_(actions) {}

AgendaCardPresenter::~AgendaCardPresenter() {
    close();
}

void AgendaCardPresenter::open(const core::EventModel& event, platform::Date day, QRectF anchor) {
    close();
    if (!factory_)
        return;
    popover_ = Popover::make();
    // Weak, so the callback handed to the card does not keep the popover alive.
    std::weak_ptr<Popover> popover = popover_;
    QWidget* card = factory_(event, actions_, [popover] {
        if (auto open = popover.lock(); open && open->isOpen())
            open->window()->close();
    });
    if (!card) {
        popover_.reset();
        return;
    }
    card_ = card;
    key_ = Key::of(event, day);
    popover_->setContent(card);
    popover_->present(anchor, PopoverEdge::maxX, 6, false);
}

void AgendaCardPresenter::close() {
    if (popover_ && popover_->isOpen())
        popover_->window()->close();
    popover_.reset();
    // Already null if the card was destroyed along with the popover; deleting null does nothing.
    delete card_;
    key_.reset();
}

std::optional<AgendaCardPresenter::Key> AgendaCardPresenter::shown() const {
    if (!popover_ || !popover_->isOpen())
        return std::nullopt;
    return key_;
}

} // namespace orvo::app
