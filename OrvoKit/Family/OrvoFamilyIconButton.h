#pragma once

#include "OrvoKit/Motion/OrvoSpring.h"

#include <QAbstractButton>
#include <QIcon>

#include <optional>

namespace orvo::kit {

class OrvoSpringAnimation;

// One app's icon in the family row, with its greeting dot at the top-right corner.
class OrvoFamilyIconButton : public QAbstractButton {
    Q_OBJECT
public:
    OrvoFamilyIconButton(const QIcon& icon, int iconSize, QWidget* parent = nullptr);

    // The dot grows in and fades in, or out, on the spring after the delay; at once without it.
    void setGreeting(bool shown, std::optional<OrvoSpring> animation, double delaySeconds);
    double greetingPresence() const;
    bool isGreetingAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int iconSize_;
    OrvoSpringAnimation* greeting_;
};

} // namespace orvo::kit
