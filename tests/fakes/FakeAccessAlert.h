#pragma once

#include "Tivani/CalendarService/AccessAlertPresenting.h"

#include <vector>

namespace orvo::test {

// Answers every access alert as scripted and notes which were shown.
class FakeAccessAlert : public app::AccessAlertPresenting {
public:
    app::AccessAlertAnswer answer;
    std::vector<app::PrivacyEntity> shown;
    int popoverClosings = 0;

    app::AccessAlertAnswer present(app::PrivacyEntity entity) override {
        shown.push_back(entity);
        return answer;
    }
    void closePopovers() override { ++popoverClosings; }
};

} // namespace orvo::test
