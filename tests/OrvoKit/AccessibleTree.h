#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <ostream>
#include <vector>

namespace orvo::test {

// What a reader hears of one element: its role, name and description.
struct AccessibleText {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;

    friend bool operator==(const AccessibleText&, const AccessibleText&) = default;
    friend std::ostream& operator<<(std::ostream& out, const AccessibleText& text) {
        return out << "{0x" << std::hex << text.role << std::dec << ", \""
                   << text.name.toStdString() << "\", \"" << text.description.toStdString()
                   << "\"}";
    }
};

inline void collectAccessible(QAccessibleInterface* node,
                              std::vector<QAccessibleInterface*>& found) {
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            found.push_back(child);
            collectAccessible(child, found);
        }
    }
}

// Every element below the widget, depth first, as a reader walks the tree.
inline std::vector<QAccessibleInterface*> accessibleDescendants(QWidget* widget) {
    std::vector<QAccessibleInterface*> found;
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(widget))
        collectAccessible(root, found);
    return found;
}

// The texts of the elements below the widget with one of the roles, in reading order.
inline std::vector<AccessibleText> accessibleTexts(QWidget* widget,
                                                   std::vector<QAccessible::Role> roles) {
    std::vector<AccessibleText> texts;
    for (QAccessibleInterface* node : accessibleDescendants(widget)) {
        if (std::find(roles.begin(), roles.end(), node->role()) != roles.end())
            texts.push_back({node->role(), node->text(QAccessible::Name),
                             node->text(QAccessible::Description)});
    }
    return texts;
}

// The element below the widget with the role and name, as an acceptance test finds it; none
// when there is no such element.
inline QAccessibleInterface* findAccessible(QWidget* widget, QAccessible::Role role,
                                            const QString& name) {
    for (QAccessibleInterface* node : accessibleDescendants(widget)) {
        if (node->role() == role && node->text(QAccessible::Name) == name)
            return node;
    }
    return nullptr;
}

// Presses the element through its actions, as a reader does; false when it has no press.
inline bool pressAccessible(QAccessibleInterface* node) {
    QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace orvo::test
