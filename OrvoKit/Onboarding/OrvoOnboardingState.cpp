/*
 * Keeps the flag only in the preferences; a missing value, or one of another type such as the text
 * "true", counts as not completed.
 */
#include "OrvoKit/Onboarding/OrvoOnboardingState.h"

#include "OrvoKit/Foundation/OrvoPreferences.h"

namespace orvo::kit {

bool OrvoOnboardingState::isCompleted() const {
    const QVariant value = preferences_->value(key_);
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

void OrvoOnboardingState::markCompleted() {
    preferences_->setValue(key_, true);
}

void OrvoOnboardingState::reset() {
    preferences_->remove(key_);
}

} // namespace orvo::kit
