/*
 * Shows one button for each installed sibling and passes the celebration on to them. When the
 * program shows the row, the siblings are read again and the buttons rebuilt; the celebration flag
 * outlives them, so new buttons take up the current state. Buttons and siblings share one order,
 * and a button's position in it sets the delay of its greeting.
 */
#include "OrvoKit/Family/OrvoFamilyRow.h"

#include "OrvoKit/Desktop/OrvoApplicationDirectory.h"
#include "OrvoKit/Family/OrvoFamily.h"
#include "OrvoKit/Family/OrvoFamilyGreeting.h"
#include "OrvoKit/Family/OrvoFamilyIconButton.h"
#include "OrvoKit/Motion/OrvoMotion.h"
#include "OrvoKit/Motion/OrvoRhythm.h"

#include <QHBoxLayout>
#include <QShowEvent>

#include <chrono>

namespace orvo::kit {

OrvoFamilyRow::OrvoFamilyRow(int iconSize, const OrvoKitEnvironment& environment, QWidget* parent)
    : QWidget(parent), iconSize_(iconSize), environment_(environment),
      layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    // The stretch stays last and keeps the icons together at the leading edge; reload inserts its
    // buttons just before it.
    layout_->addStretch(1);
}

OrvoFamilyIconButton* OrvoFamilyRow::iconButton(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= buttons_.size())
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void OrvoFamilyRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window, and
    // leave the buttons as they are.
    if (!event->spontaneous())
        reload();
}

void OrvoFamilyRow::reload() {
    // Deleting a button also takes it out of the layout, leaving the stretch alone there. Pointers
    // obtained earlier from iconButton are invalid from here on.
    for (OrvoFamilyIconButton* button : buttons_)
        delete button;
    buttons_.clear();
    siblings_ = environment_.applications
                    ? OrvoFamily::installedSiblings(*environment_.applications)
                    : std::vector<OrvoFamilySibling>();
    for (const OrvoFamilySibling& sibling : siblings_) {
        // Without an application directory the list is empty, so the pointer is set whenever this
        // runs.
        auto* button = new OrvoFamilyIconButton(environment_.applications->icon(sibling.entry),
                                                iconSize_, this);
        // Tooltips guess at rich text; the name from the desktop entry is shown as written.
        button->setToolTip(QStringLiteral("<qt>") + sibling.name().toHtmlEscaped() + QStringLiteral("</qt>"));
        button->setAccessibleName(sibling.name());
        // A button made during a celebration shows its dot at once, with no spring and no delay.
        button->setGreeting(celebrating_, std::nullopt, 0);
        const OrvoDesktopEntry entry = sibling.entry;
        connect(button, &QAbstractButton::clicked, this, [this, entry] {
            // A sibling moved or removed since the list was read fails quietly.
            environment_.applications->open(entry);
        });
        layout_->insertWidget(layout_->count() - 1, button);
        // The row is on screen already, and children added to it now start hidden.
        button->show();
        buttons_.push_back(button);
    }
}

void OrvoFamilyRow::setCelebrating(bool celebrating) {
    if (celebrating == celebrating_)
        return;
    celebrating_ = celebrating;
    const OrvoRhythmSpring numbers = springOf(OrvoRhythmChoice::current());
    const auto animation =
        OrvoMotion::respectingReduceMotion({numbers.response, numbers.damping, 0});
    // In seconds, as setGreeting expects: 70 ms becomes 0.07, so the icons start at 0, 0.07, 0.14
    // and so on, both when the dots appear and when they leave.
    const double stagger = std::chrono::duration<double>(OrvoFamilyGreeting::stagger).count();
    for (std::size_t index = 0; index < buttons_.size(); ++index)
        buttons_[index]->setGreeting(celebrating_, animation, static_cast<double>(index) * stagger);
}

} // namespace orvo::kit
