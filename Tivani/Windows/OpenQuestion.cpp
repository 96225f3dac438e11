#include "Tivani/Windows/OpenQuestion.h"

#include <QDialog>
#include <QPointer>

namespace orvo::app {
namespace {

constexpr const char* cancelledProperty = "orvoCancelledByTermination";
const QString linkName = QStringLiteral("orvoTerminationLink");

// Holds the dialog's registration on the termination, and goes with the dialog: a question
// deleted before the termination is never touched by it.
class TerminationLink final : public QObject {
public:
    TerminationLink(QDialog* dialog, platform::CancellationRegistration registration)
        : QObject(dialog), registration_(std::move(registration)) {
        setObjectName(linkName);
    }

private:
    platform::CancellationRegistration registration_;
};

} // namespace

void cancelOnTermination(QDialog* dialog, platform::SystemTermination& termination) {
    if (dialog == nullptr ||
        dialog->findChild<TerminationLink*>(linkName, Qt::FindDirectChildrenOnly))
        return;
    const QPointer<QDialog> question(dialog);
    auto registration = termination.token().onCancel([question] {
        if (!question)
            return;
        // Marked before it ends, so that the handlers of `finished` already see it. A hidden
        // dialog was answered already, or never asked: ending it again would answer twice.
        question->setProperty(cancelledProperty, true);
        if (question->isVisible())
            question->done(QDialog::Rejected);
    });
    // Termination under way: the callback ran inside onCancel, and there is nothing to keep.
    if (question)
        new TerminationLink(dialog, std::move(registration));
}

bool wasCancelledByTermination(const QDialog* dialog) {
    return dialog != nullptr && dialog->property(cancelledProperty).toBool();
}

} // namespace orvo::app
