/*
 * Derives a capsule button's fill and shortcut from one flag; a mouse click and the shortcut both
 * end in the clicked signal, so a single connection runs the action, and an empty action connects
 * nothing.
 */
#include "OrvoKit/Onboarding/OrvoPillButton.h"

#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

namespace orvo::kit {

OrvoPillButton::OrvoPillButton(const QString& title, bool isPrimary, std::function<void()> action,
                               QWidget* parent)
    : OrvoCapsuleButton(title, parent), isPrimary_(isPrimary) {
    setFont(OrvoThemeFont::button());
    setTextColor(OrvoTheme::textPrimary());
    setFill(isPrimary ? OrvoTheme::accent() : OrvoTheme::surface());
    setFixedSize(pillSize);
    setShortcut(QKeySequence(isPrimary ? Qt::Key_Return : Qt::Key_Escape));
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

} // namespace orvo::kit
