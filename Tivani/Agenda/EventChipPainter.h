#pragma once

#include "Tivani/Agenda/RoundedStamps.h"

#include "RoridoDizi/Events/EventModel.h"

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPainter;
class QPalette;
class QRect;

namespace orvo::app {

// Draws one event as a one-line chip: a tinted rounded rectangle with the title for an
// all-day event ("filled"), else a dot in the calendar colour, the start time and the title.
// Fonts are made once per painter object, not per chip, and each chip's elided, shaped texts
// once per title, time and width.
class EventChipPainter {
public:
    static constexpr int height = 16;

    explicit EventChipPainter(const QFont& base);

    // `time` is the start time text; it is ignored when filled.
    void paint(QPainter& painter, const QPalette& palette, QRect rect, const core::EventModel& event, bool filled,
               const QString& time) const;

private:
    struct Texts {
        QStaticText time;
        int timeWidth = 0;
        QStaticText title;
    };
    const Texts& textsOf(const core::EventModel& event, bool filled, const QString& time,
                         int width) const;

    mutable QHash<QString, Texts> texts_;
    // The filled chips' tinted backgrounds.
    mutable RoundedStamps backgrounds_;
    QFont time_;
    QFont title_;
    QFont filledTitle_;
};

} // namespace orvo::app
