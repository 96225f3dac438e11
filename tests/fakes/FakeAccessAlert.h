#pragma once

#include "Tivani/CalendarService/AccessAlertPresenting.h"

#include <QString>

#include <vector>

namespace orvo::test {

// Answers every access alert as scripted and notes which were shown, failures included.
class FakeAccessAlert : public app::AccessAlertPresenting {
public:
    app::AccessAlertAnswer answer;
    std::vector<app::PrivacyEntity> shown;
    int popoverClosings = 0;
    std::vector<QString> failures;

    app::AccessAlertAnswer present(app::PrivacyEntity entity) override {
        shown.push_back(entity);
        return answer;
    }
    void presentFailure(const QString& message) override { failures.push_back(message); }
    void closePopovers() override { ++popoverClosings; }
};

} // namespace orvo::test
