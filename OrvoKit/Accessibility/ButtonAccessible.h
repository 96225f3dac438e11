#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace orvo::kit {

// What screen readers and other assistive tools see of a button, a switch, a check box or a
// chip. Qt's own interface toggles a checkable button without clicking it, so code that
// follows the user's clicks (as ours does, to tell them from the state a view model sets)
// never hears of the change. Here every action is a click, as a pointer's is, and it is made
// after the tool's request has been answered, so a button that opens a dialog or a menu does
// not hold the tool until that closes. Tool buttons keep Qt's interface.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Makes the application's buttons answer through this interface; call once the
    // QApplication exists, before any window is made.
    static void install();

private:
    QAbstractButton* button() const;
    bool hasMenu() const;
};

} // namespace orvo::kit
