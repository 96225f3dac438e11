#pragma once

#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::core {

// Something that can create a stand-alone online meeting, for an event kept in another
// source. Adopted by a source object; the store finds it with `dynamic_cast`.
class OnlineMeetingProviding {
public:
    virtual ~OnlineMeetingProviding() = default;

    // Whether a meeting can be created now (the Microsoft account is signed in); asked
    // afresh at every write that wants one.
    virtual bool canCreateOnlineMeetings() const = 0;

    // The meeting's join address, or none when the service reported none.
    virtual QCoro::Task<std::optional<QUrl>>
    createOnlineMeeting(QString subject, platform::Date start, platform::Date end) = 0;

protected:
    OnlineMeetingProviding() = default;
    OnlineMeetingProviding(const OnlineMeetingProviding&) = default;
    OnlineMeetingProviding& operator=(const OnlineMeetingProviding&) = default;
};

} // namespace orvo::core
