#pragma once

#include "Tivani/Agenda/AgendaEventActions.h"

#include <QWidget>

namespace orvo::app {

class AgendaViewModel;
class TimeGridBody;
class TimeGridHeader;

// The day and week modes: the day headers and all-day row above a divider, and below them
// the scrolled 24-hour grid. The header follows the grid's column width, so its days stay
// over their columns when the scroll bar appears.
class AgendaTimeGridView final : public QWidget {
    Q_OBJECT
public:
    AgendaTimeGridView(AgendaViewModel& model, AgendaEventCardFactory eventCard, QWidget* parent = nullptr);

    TimeGridHeader* header() const { return header_; }
    TimeGridBody* body() const { return body_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TimeGridHeader* header_;
    TimeGridBody* body_;
};

} // namespace orvo::app
