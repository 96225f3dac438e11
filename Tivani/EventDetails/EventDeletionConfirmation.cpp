#include "Tivani/EventDetails/EventDeletionConfirmation.h"

#include "Tivani/Strings/Strings.h"
#include "Tivani/Windows/OpenQuestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace orvo::app {

void EventDeletionConfirmation::confirmDeletion(
    bool isRecurring, std::function<void(std::optional<core::EventDeletionScope>)> answer) {
    // A window of its own that deletes itself once answered: the menu that asked is gone by
    // then. `answer` is told from its finished signal, before the deletion.
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), Strings::Event::Delete::title());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    QPushButton* thisEvent = nullptr;
    QPushButton* futureEvents = nullptr;
    if (isRecurring) {
        box->setInformativeText(Strings::Event::Delete::message());
        thisEvent = box->addButton(Strings::Event::Delete::thisEvent(), QMessageBox::AcceptRole);
        futureEvents =
            box->addButton(Strings::Event::Delete::futureEvents(), QMessageBox::DestructiveRole);
    } else {
        box->setInformativeText(Strings::Event::Delete::singleMessage());
        thisEvent = box->addButton(Strings::Event::Action::delete_(), QMessageBox::DestructiveRole);
    }
    QPushButton* cancel = box->addButton(Strings::Event::Delete::cancel(), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The system's termination ends it as Cancel ends it: no deletion, `answer` told none.
    cancelOnTermination(box);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, thisEvent, futureEvents, answer = std::move(answer)](int) {
                         const QAbstractButton* chosen = box->clickedButton();
                         if (chosen && chosen == thisEvent)
                             answer(core::EventDeletionScope::thisEvent);
                         else if (chosen && chosen == futureEvents)
                             answer(core::EventDeletionScope::futureEvents);
                         else
                             answer(std::nullopt);
                     });
    box->open();
}

} // namespace orvo::app
