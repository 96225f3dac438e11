#pragma once

#include <QString>

namespace orvo::kit {

class OrvoPreferences;

// Whether the first-run introduction was completed: a Boolean under one preferences key.
class OrvoOnboardingState {
public:
    static QString defaultKey() { return QStringLiteral("orvo.onboarding.completed"); }

    explicit OrvoOnboardingState(OrvoPreferences& preferences, QString key = defaultKey())
        : preferences_(&preferences), key_(std::move(key)) {}

    const QString& key() const { return key_; }

    bool isCompleted() const;
    bool shouldShow() const { return !isCompleted(); }
    void markCompleted();
    // Forgets the flag, so the introduction shows again.
    void reset();

private:
    OrvoPreferences* preferences_;
    QString key_;
};

} // namespace orvo::kit
