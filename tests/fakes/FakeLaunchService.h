#pragma once

#include "Tivani/Services/LaunchService.h"
#include "platform/launch/LaunchRegistrationError.h"
#include "tests/fakes/FakeGate.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvo::test {

// A registration the test controls: whether calls succeed, whether the system follows them
// (a registration waiting for the user's approval reads as disabled), and when the
// asynchronous withdrawal ends. Records every call.
class FakeLaunchService final : public app::LaunchService {
public:
    explicit FakeLaunchService(bool enabled = false) : enabled_(enabled) {}

    bool isEnabled() const override { return enabled_; }

    void registerService() override {
        calls.append(QStringLiteral("register"));
        if (failsCalls)
            throw platform::LaunchRegistrationError(
                platform::LaunchRegistrationError::Kind::fileSystem, QStringLiteral("refused"));
        enabled_ = enabled_ || !needsApproval;
    }

    void unregisterService() override {
        calls.append(QStringLiteral("unregister"));
        if (failsCalls)
            throw platform::LaunchRegistrationError(
                platform::LaunchRegistrationError::Kind::fileSystem,
                QStringLiteral("not registered"));
        enabled_ = false;
    }

    QCoro::Task<void> unregisterAsync() override {
        calls.append(QStringLiteral("unregisterAsync"));
        if (gate)
            co_await FakeGate::pass(gate);
        calls.append(QStringLiteral("unregisterAsync ended"));
        if (failsCalls)
            throw platform::LaunchRegistrationError(
                platform::LaunchRegistrationError::Kind::serviceManager,
                QStringLiteral("not registered"));
        enabled_ = false;
    }

    // The user approves, or the system changes, behind the application's back.
    void setEnabledBySystem(bool enabled) { enabled_ = enabled; }

    bool failsCalls = false;
    bool needsApproval = false;
    std::shared_ptr<FakeGate> gate;
    QStringList calls;

private:
    bool enabled_;
};

} // namespace orvo::test
