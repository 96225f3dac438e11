#pragma once

#include <QWidget>

namespace orvo::kit {

// The dark frame around onboarding content: black, square at the top where it meets the
// screen edge, rounded at the bottom, always in the dark appearance.
class OrvoOnboardingPanelChrome : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the content.
    OrvoOnboardingPanelChrome(QSize size, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    static constexpr double bottomRadius = 24;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
};

} // namespace orvo::kit
