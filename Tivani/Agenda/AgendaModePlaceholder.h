#pragma once

#include "Tivani/Agenda/AgendaMode.h"

#include <QWidget>

namespace orvo::app {

class AgendaViewModel;

// Stands where a mode's own view goes until one is installed: the mode's name and how many
// of the loaded events match, so the window is usable and its data visible.
class AgendaModePlaceholder final : public QWidget {
    Q_OBJECT
public:
    AgendaModePlaceholder(AgendaMode mode, AgendaViewModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AgendaMode mode_;
    AgendaViewModel& model_;
};

} // namespace orvo::app
