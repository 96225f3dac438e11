/*
 * Turns a caught failure into the words of an alert and shows them in a message box. The text is
 * made at once, where the caller runs; only the finished strings travel to the queued call that
 * builds the box on the application object's thread.
 */
#include "Tivani/EventDetails/ContextMenuAlert.h"

#include "RoridoDizi/L10n.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/foundation/Error.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace orvo::app {

ContextMenuFailureText ContextMenuFailureText::of(std::exception_ptr error) {
    ContextMenuFailureText text;
    // Rethrowing brings back the type hidden in the pointer, which must not be null. The first
    // handler that matches wins, so the store's error, the one kind that can carry advice, is
    // tried before the general ones.
    try {
        std::rethrow_exception(error);
    } catch (const platform::calendarstore::CalendarStoreError& failure) {
        text.message = failure.message();
        if (failure.kind() == platform::calendarstore::CalendarStoreError::Kind::accessDenied)
            text.advice = core::L10n::text(
                QStringLiteral("Confira se o Orvo Calendar tem as permissões necessárias."),
                QStringLiteral("Make sure Orvo Calendar has the right permissions."));
    } catch (const Error& failure) {
        text.message = failure.message();
    } catch (const std::exception& failure) {
        text.message = QString::fromUtf8(failure.what());
    } catch (...) {
        text.message = core::L10n::text(QStringLiteral("Ocorreu um erro."),
                                        QStringLiteral("An error occurred."));
    }
    return text;
}

void ContextMenuAlert::showFailure(std::exception_ptr error) {
    const ContextMenuFailureText text = ContextMenuFailureText::of(std::move(error));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [text] {
            // Stands on its own and deletes itself once dismissed: the menu whose command
            // failed is gone by now, and nobody awaits the alert.
            auto* box =
                new QMessageBox(QMessageBox::Critical, QString(), text.message, QMessageBox::Ok);
            // Markup in an error's message shows as typed instead of being rendered.
            box->setTextFormat(Qt::PlainText);
            box->setInformativeText(text.advice);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        },
        Qt::QueuedConnection);
}

} // namespace orvo::app
