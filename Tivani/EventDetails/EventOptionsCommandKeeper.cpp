#include "Tivani/EventDetails/EventOptionsCommandKeeper.h"

#include "platform/async/RunAfterCurrentWork.h"
#include "platform/rx/SerialDisposable.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <optional>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

// The owners held while their commands run. A child of the application: whatever is still held
// when it goes is let go before the application, not after it.
class HeldOwners final : public QObject {
public:
    using QObject::QObject;

    std::map<std::uint64_t, std::shared_ptr<void>> owners;
    std::uint64_t nextKey = 0;
};

QPointer<HeldOwners>& heldOwnersInstance() {
    static QPointer<HeldOwners> held;
    return held;
}

HeldOwners& heldOwners() {
    QPointer<HeldOwners>& held = heldOwnersInstance();
    if (held.isNull())
        held = new HeldOwners(QCoreApplication::instance());
    return *held;
}

// One run of a command: whether it has ended, and the key its owner is held under.
struct Run {
    bool ended = false;
    std::optional<std::uint64_t> key;
};

void hold(Run& run, std::shared_ptr<void> owner) {
    HeldOwners& held = heldOwners();
    run.key = held.nextKey++;
    held.owners.emplace(*run.key, std::move(owner));
}

// The subscriber has just heard of the end and may still be inside the owner: the owner is let
// go on the next turn.
void letGo(Run& run) {
    if (!run.key)
        return;
    const std::uint64_t key = *run.key;
    run.key.reset();
    platform::runAfterCurrentWork([key] {
        HeldOwners* held = heldOwnersInstance().data();
        if (held == nullptr)
            return;
        // Out of the list before it is released, so that whatever the release sets off finds
        // the list in order.
        auto released = held->owners.extract(key);
    });
}

} // namespace

rx::Completable EventOptionsCommandKeeper::whileRunning(std::weak_ptr<void> owner,
                                                        rx::Completable command) {
    return rx::Completable::create(
        [owner = std::move(owner), command = std::move(command)](rx::CompletableObserver observer) {
            auto run = std::make_shared<Run>();
            auto subscription = std::make_shared<rx::SerialDisposable>();
            // The handlers work on copies: telling the subscriber may dispose this subscription.
            subscription->set(command.subscribe(
                [observer, run] {
                    const auto told = observer;
                    const auto thisRun = run;
                    thisRun->ended = true;
                    told.completed();
                    letGo(*thisRun);
                },
                [observer, run](std::exception_ptr error) {
                    const auto told = observer;
                    const auto thisRun = run;
                    thisRun->ended = true;
                    told.failure(std::move(error));
                    letGo(*thisRun);
                }));
            if (!run->ended) {
                if (std::shared_ptr<void> strong = owner.lock())
                    hold(*run, std::move(strong));
            }
            return rx::Disposable(subscription);
        });
}

std::size_t EventOptionsCommandKeeper::heldCount() {
    HeldOwners* held = heldOwnersInstance().data();
    return held ? held->owners.size() : 0;
}

} // namespace orvo::app
