#pragma once

#include "OrvoKit/Onboarding/OrvoCapsuleButton.h"

#include <functional>

namespace orvo::kit {

// The onboarding's 160 × 38 capsule button: accent for the primary one, which answers
// Return; surface grey for a secondary one, which answers Escape.
class OrvoPillButton : public OrvoCapsuleButton {
    Q_OBJECT
public:
    OrvoPillButton(const QString& title, bool isPrimary, std::function<void()> action,
                   QWidget* parent = nullptr);

    static constexpr QSize pillSize{160, 38};

    bool isPrimary() const { return isPrimary_; }

private:
    bool isPrimary_;
};

} // namespace orvo::kit
