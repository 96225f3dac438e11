/*
 * Describes buttons to assistive tools and turns the tools' requests into clicks. Qt asks the
 * installed factory for an interface when a tool first looks at a button; role, state and actions
 * are then read live from the widget. Whether the button has a menu is decided first everywhere,
 * so role, action name and effect agree.
 */
#include "OrvoKit/Accessibility/ButtonAccessible.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace orvo::kit {
namespace {

// A button's text without the ampersands that mark its mnemonic ("&&" is a shown "&").
QString withoutMnemonic(QString text) {
    // Searching on from at + 1 steps over the character after the removed one, which keeps the
    // second of a pair: "&Save" becomes "Save", and "A && B" becomes "A & B".
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at + 1))
        text.remove(at, 1);
    return text;
}

QAccessibleInterface* buttonFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    // Returning null passes the object on to Qt's other factories.
    if (button == nullptr || qobject_cast<QToolButton*>(button) != nullptr)
        return nullptr;
    return new ButtonAccessible(button);
}

} // namespace

ButtonAccessible::ButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

QAbstractButton* ButtonAccessible::button() const {
    return static_cast<QAbstractButton*>(widget());
}

bool ButtonAccessible::hasMenu() const {
    const auto* push = qobject_cast<const QPushButton*>(button());
    return push != nullptr && push->menu() != nullptr;
}

QAccessible::Role ButtonAccessible::role() const {
    // A menu outweighs being checkable, as it does in actionNames() and doAction().
    if (hasMenu())
        return QAccessible::ButtonMenu;
    if (!button()->isCheckable())
        return QAccessible::Button;
    // Other checkable buttons, push buttons included, are announced as check boxes.
    return qobject_cast<const QRadioButton*>(button()) ? QAccessible::RadioButton
                                                       : QAccessible::CheckBox;
}

QAccessible::State ButtonAccessible::state() const {
    // The base supplies the states common to widgets, such as focus and disabled; the button's own
    // are added.
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = button()->isCheckable();
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    state.hasPopup = hasMenu();
    if (const auto* push = qobject_cast<const QPushButton*>(button()))
        state.defaultButton = push->isDefault();
    return state;
}

QString ButtonAccessible::text(QAccessible::Text kind) const {
    const QString text = QAccessibleWidget::text(kind);
    // An accessible name set on the widget wins; the visible text only fills in for a missing one.
    if (kind == QAccessible::Name && text.isEmpty())
        return withoutMnemonic(button()->text());
    return text;
}

QStringList ButtonAccessible::actionNames() const {
    const QString main = hasMenu()                 ? showMenuAction()
                         : button()->isCheckable() ? toggleAction()
                                                   : pressAction();
    return QStringList{main} + QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& actionName) {
    // The three names are treated alike: what happens depends on the button, not on the name used.
    const bool activates = actionName == pressAction() || actionName == toggleAction() ||
                           actionName == showMenuAction();
    if (!activates) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // A disabled button ignores the request, as it ignores a pointer.
    if (!button()->isEnabled())
        return;
    // hasMenu() is true only for a QPushButton, which the cast below relies on. showMenu() returns
    // only when the menu closes, so it is queued to let this call return first.
    if (hasMenu()) {
        QMetaObject::invokeMethod(static_cast<QPushButton*>(button()), &QPushButton::showMenu,
                                  Qt::QueuedConnection);
        return;
    }
    // Shown pressed for a moment, then clicked from the event loop.
    button()->animateClick();
}

void ButtonAccessible::install() {
    QAccessible::installFactory(buttonFactory);
}

} // namespace orvo::kit
