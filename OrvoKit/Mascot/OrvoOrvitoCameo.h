#pragma once

#include "OrvoKit/Mascot/OrvitoMood.h"

#include <QFrame>

namespace orvo::kit {

class OrvitoView;
class OrvoPreferences;

// A small mascot in a quiet corner of the interface, there only while the mascot
// preference is on; while it is off the cameo is hidden and takes no room. When the
// preference changes the figure fades and grows in from its feet, or shrinks away.
class OrvoOrvitoCameo : public QFrame {
    Q_OBJECT
public:
    OrvoOrvitoCameo(OrvitoMood mood, double size, bool defaultVisible, OrvoPreferences& preferences,
                    QWidget* parent = nullptr);

    OrvitoView* figure() const { return figure_; }

private:
    void follow(bool animated);

    OrvoPreferences& preferences_;
    bool defaultVisible_;
    OrvitoView* figure_;
};

} // namespace orvo::kit
