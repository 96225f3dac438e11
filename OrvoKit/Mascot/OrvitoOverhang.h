#pragma once

#include <QMargins>

class QFrame;

namespace orvo::kit {

// Lets a widget draw beyond the room it takes in a layout. Layouts place the widget by the
// rectangle inside these margins and give the widget the margins around it, so the mascot's
// halo, hat and hop reach past its frame without making the frame larger. What lies beyond
// the parent's own rectangle is still cut off.
class OrvitoOverhang {
public:
    OrvitoOverhang() = delete;

    static void apply(QFrame* widget, QMargins overhang);
    static QMargins of(const QFrame* widget);
};

} // namespace orvo::kit
