#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/rx/ObserveOnMainNow.h"
#include "platform/rx/Observable.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace orvo::app {

// The signal half of every setting, apart so the template below needs no meta-object.
class RxSettingSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The value became a different one, from the store or from the user.
    void changed();
};

// One setting of a settings page: the latest value of an output of the settings model,
// delivered on the main thread, and the input that takes the user's changes. A value equal to
// the one held is neither stored again nor announced nor sent, which is what stops the echo
// of the user's own change, coming back from the store, from going round again.
//
// Main thread only. Values queued for a setting that is gone are dropped.
template <typename T> class RxSetting final : public RxSettingSignals {
public:
    using Input = std::function<void(const T&)>;

    // An empty input makes the setting read-only. `initial` holds only until the source's
    // first value, which a settings output gives at once.
    RxSetting(const platform::rx::Observable<T>& source, Input input, T initial,
              QObject* parent = nullptr)
        : RxSettingSignals(parent), value_(std::move(initial)), input_(std::move(input)) {
        QPointer<RxSettingSignals> self(this);
        disposeBag_.insert(
            (source | platform::rx::observeOnMainNow()).subscribe([self](const T& value) {
                if (self)
                    static_cast<RxSetting*>(self.data())->receive(value);
            }));
    }

    const T& value() const { return value_; }
    bool isReadOnly() const { return !input_; }

    // A change the user made: shown at once, then sent to the model.
    void set(const T& newValue) {
        if (!input_ || newValue == value_)
            return;
        value_ = newValue;
        Q_EMIT changed();
        input_(newValue);
    }

private:
    void receive(const T& newValue) {
        if (newValue == value_)
            return;
        value_ = newValue;
        Q_EMIT changed();
    }

    T value_;
    Input input_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
