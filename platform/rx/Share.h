#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/SubjectCore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace orvo::platform::rx {

enum class ShareReplay {
    none,   // a subscriber sees only what comes after it subscribed
    latest, // a subscriber gets the latest element at once
};

enum class ShareScope {
    // The replayed element lives with the connection: when the last subscriber leaves, or
    // the source ends, it is dropped and the next subscriber connects afresh.
    whileConnected,
    // The replayed element is kept for the life of the shared stream: a subscriber that
    // comes after the last one left gets it at once, and the source is subscribed again.
    // Once the source has ended, later subscribers get the latest element and the end, and
    // the source is not subscribed again.
    permanent,
};

// One subscription to the source serves every subscriber: the source is subscribed when the
// first subscriber arrives and that subscription ends when the last one leaves.
inline auto share(ShareReplay replay = ShareReplay::none,
                  ShareScope scope = ShareScope::whileConnected) {
    return [replay, scope]<typename T>(const Observable<T>& source) {
        using Core = detail::SubjectCore<T>;
        const auto subjectReplay = replay == ShareReplay::none ? Core::Replay::none
                                   : scope == ShareScope::permanent
                                       ? Core::Replay::latestAfterTermination
                                       : Core::Replay::latest;
        struct Connection {
            explicit Connection(typename Core::Replay replay)
                : subject(std::make_shared<Core>(replay)) {}
            std::shared_ptr<Core> subject;
            std::size_t subscribers = 0;
            bool connected = false;
            std::uint64_t connectionId = 0;
            Disposable upstream;
        };
        struct Shared {
            std::mutex mutex;
            std::shared_ptr<Connection> current;
        };
        auto shared = std::make_shared<Shared>();

        return Observable<T>::create([source, shared, scope, subjectReplay](Observer<T> o) {
            std::shared_ptr<Connection> connection;
            bool connect = false;
            std::uint64_t connectionId = 0;
            {
                std::lock_guard lock(shared->mutex);
                if (!shared->current)
                    shared->current = std::make_shared<Connection>(subjectReplay);
                connection = shared->current;
                ++connection->subscribers;
                connect = !connection->connected && !connection->subject->isStopped();
                if (connect) {
                    connection->connected = true;
                    connectionId = ++connection->connectionId;
                }
            }
            auto subscription =
                std::make_shared<Disposable>(connection->subject->subscribe(std::move(o)));

            if (connect) {
                auto input = connection->subject->asObserver();
                std::weak_ptr<Shared> weakShared = shared;
                std::weak_ptr<Connection> weakConnection = connection;
                // A while-connected share forgets an ended connection before passing the end
                // on, so that whoever subscribes in reaction connects afresh.
                auto forget = [weakShared, weakConnection, scope] {
                    auto owner = weakShared.lock();
                    if (!owner || scope != ShareScope::whileConnected)
                        return;
                    std::lock_guard lock(owner->mutex);
                    if (owner->current == weakConnection.lock())
                        owner->current.reset();
                };
                Disposable upstream = source.subscribe(Observer<T>::make(
                    [input](const T& value) { input.onNext(value); },
                    [input, forget](std::exception_ptr error) {
                        forget();
                        input.onError(error);
                    },
                    [input, forget] {
                        forget();
                        input.onCompleted();
                    }));
                {
                    std::lock_guard lock(shared->mutex);
                    if (connection->connected && connection->connectionId == connectionId)
                        connection->upstream = std::move(upstream);
                }
                upstream.dispose(); // only if the connection ended while it was being made
            }

            return Disposables::create([shared, connection, subscription, scope] {
                subscription->dispose();
                Disposable upstream;
                {
                    std::lock_guard lock(shared->mutex);
                    if (--connection->subscribers > 0)
                        return;
                    connection->connected = false;
                    upstream = std::move(connection->upstream);
                    if (scope == ShareScope::whileConnected && shared->current == connection)
                        shared->current.reset();
                }
                upstream.dispose();
            });
        });
    };
}

} // namespace orvo::platform::rx
