#pragma once

#include "Tivani/Preferences/PreferenceFamily.h"

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Unit.h"

#include <QString>

#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>

namespace orvo::app {

// The values a numeric preference can mean; a stored value outside reads as the nearer end.
struct PreferenceRange {
    int lowest;
    int highest;
};

// One preference: a typed property over one storage key. Nothing is cached: every read goes
// to the storage and every write straight to it. Observers of the property hear of writes
// made through it; writes made to the key by other means reach only the key's observers.
template <typename T> class Preference {
public:
    Preference(std::shared_ptr<LocalStorage> storage, QString key)
        : state_(std::make_shared<const State>(std::move(storage), std::move(key))) {}
    Preference(std::shared_ptr<LocalStorage> storage, QString key,
               PreferenceRange range) requires std::same_as<T, int>
        : state_(std::make_shared<const State>(std::move(storage), std::move(key), range)) {}
    Preference(const Preference&) = delete;
    Preference& operator=(const Preference&) = delete;

    const QString& key() const { return state_->key; }
    T value() const { return state_->read(); }
    void set(const T& value) const { state_->write(value); }

    // The value at once, then the value read again after every write through this property.
    platform::rx::Observable<T> observable() const {
        return platform::rx::Observable<T>::create([state = state_](
                                                       platform::rx::Observer<T> observer) {
            observer.onNext(state->read());
            return state->written.asObservable().subscribe(
                [state, observer](const platform::rx::Unit&) { observer.onNext(state->read()); });
        });
    }

    // An input whose every element is written to the property.
    platform::rx::Observer<T> asObserver() const {
        return platform::rx::Observer<T>::make(
            [state = state_](const T& value) { state->write(value); });
    }

private:
    // Shared with the streams and inputs handed out, which may outlive the property.
    struct State {
        State(std::shared_ptr<LocalStorage> storage_, QString key_,
              std::optional<PreferenceRange> range_ = std::nullopt)
            : storage(std::move(storage_)), key(std::move(key_)), range(range_) {}

        T read() const {
            T value = PreferenceFamily<T>::read(*storage, key);
            if constexpr (std::same_as<T, int>) {
                if (range)
                    value = std::clamp(value, range->lowest, range->highest);
            }
            return value;
        }
        void write(const T& value) const {
            PreferenceFamily<T>::write(*storage, key, value);
            written.onNext(platform::rx::Unit{});
        }

        std::shared_ptr<LocalStorage> storage;
        QString key;
        std::optional<PreferenceRange> range;
        platform::rx::PublishSubject<platform::rx::Unit> written;
    };

    std::shared_ptr<const State> state_;
};

} // namespace orvo::app
