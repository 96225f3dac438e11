#pragma once

#include <QString>

#include <exception>

namespace orvo::app {

// Explains to the user that a menu's action failed.
class ContextMenuAlerting {
public:
    virtual ~ContextMenuAlerting() = default;
    virtual void showFailure(std::exception_ptr error) = 0;
};

// What the alert says: the error's own message, and the advice to check the application's
// permissions only when the store refused access.
struct ContextMenuFailureText {
    QString message;
    QString advice; // empty when the failure has nothing to do with permissions

    static ContextMenuFailureText of(std::exception_ptr error);

    friend bool operator==(const ContextMenuFailureText&, const ContextMenuFailureText&) = default;
};

// A critical message box, posted to the main thread after the current work and shown without
// a nested event loop, so that nothing is rebuilt under it.
class ContextMenuAlert final : public ContextMenuAlerting {
public:
    void showFailure(std::exception_ptr error) override;
};

} // namespace orvo::app
