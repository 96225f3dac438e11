/*
 * Joins two notifications of MicrosoftAuth, its account observers and storageErrorChanged, into
 * one stream of status values. Each value is read afresh from the live object, not taken from the
 * notification, so the account and the storage error in it belong to the same moment. Disposing of
 * a subscription ends both registrations.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccountObservable.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "platform/async/AsyncConventions.h"

#include <QPointer>

namespace orvo::core {
namespace {

MicrosoftAccountStatus statusOf(const MicrosoftAuth& auth) {
    return MicrosoftAccountStatus{auth.account(), auth.storageError()};
}

} // namespace

platform::rx::Observable<MicrosoftAccountStatus> accountObservable(MicrosoftAuth* auth) {
    using Observer = platform::rx::Observer<MicrosoftAccountStatus>;
    return platform::rx::Observable<MicrosoftAccountStatus>::create(
        [weak = QPointer(auth)](Observer observer) -> platform::rx::Disposable {
            platform::assertMainThread();
            MicrosoftAuth* const owner = weak.data();
            if (owner == nullptr) {
                observer.onCompleted();
                // The stream has already completed and nothing was registered, so there is nothing
                // to undo.
                return platform::rx::Disposables::create();
            }
            observer.onNext(statusOf(*owner));
            // Both are registered after the first value: nothing can change in between on the
            // main thread.
            std::shared_ptr<AgendaObservation> accountChanges =
                owner->observeAccount([weak, observer](const std::optional<MicrosoftAccount>&) {
                    if (const MicrosoftAuth* alive = weak.data())
                        observer.onNext(statusOf(*alive));
                });
            // The owner is also the context object, so Qt drops the connection when the owner is
            // destroyed.
            const QMetaObject::Connection storageChanges = QObject::connect(
                owner, &MicrosoftAuth::storageErrorChanged, owner, [weak, observer] {
                    if (const MicrosoftAuth* alive = weak.data())
                        observer.onNext(statusOf(*alive));
                });
            return platform::rx::Disposables::create(
                [accountChanges = std::move(accountChanges), storageChanges] {
                    accountChanges->cancel();
                    // Disconnecting by handle needs no pointer to the owner, which may be gone by
                    // then.
                    QObject::disconnect(storageChanges);
                });
        });
}

} // namespace orvo::core
