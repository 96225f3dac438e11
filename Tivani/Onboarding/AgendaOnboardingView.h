#pragma once

#include "Tivani/Onboarding/AgendaOnboardingModel.h"
#include "Tivani/Onboarding/AgendaOnboardingTexts.h"

#include "OrvoKit/Texts/OrvoLanguage.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvo::kit {
class OrvoStepDots;
}

namespace orvo::app {

class PresenceOptionButton;

// Draws the introduction's current step over its model: step dots and a skip button on top,
// then the step's header, its content and its buttons. Buttons act once the click has
// finished, because the last one may close the panel that holds them.
class AgendaOnboardingView : public QWidget {
    Q_OBJECT

public:
    AgendaOnboardingView(AgendaOnboardingModel& model, kit::OrvoLanguage language,
                         QWidget* parent = nullptr);

    AgendaOnboardingModel& model() const { return model_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    QWidget* header(const QString& title, const QString& subtitle, int width);
    QWidget* buttonRow(const QString& secondary, std::function<void()> secondaryAction,
                       const QString& primary, std::function<void()> primaryAction);
    void addWelcome(QVBoxLayout* layout);
    void addCalendar(QVBoxLayout* layout);
    void addPresence(QVBoxLayout* layout);
    void addDone(QVBoxLayout* layout);
    bool hasSkip() const;
    std::function<void()> later(std::function<void()> action);

    AgendaOnboardingModel& model_;
    kit::OrvoLanguage language_;
    AgendaOnboardingTexts texts_;
    QWidget* content_ = nullptr;
    kit::OrvoStepDots* dots_ = nullptr;
    QWidget* skip_ = nullptr;
    PresenceOptionButton* taskbar_ = nullptr;
    PresenceOptionButton* tray_ = nullptr;
};

} // namespace orvo::app
