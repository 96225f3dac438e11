#pragma once

#include "widget/WidgetRecord.h"

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include <QDialog>

class QCheckBox;
class QListWidget;

namespace orvo::widget {

// Edits one widget's choice: the calendars (or reminder lists) the application last wrote,
// checkable, and for the agenda whether all-day events show. Nothing checked means all.
class WidgetConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    WidgetConfigurationDialog(WidgetKind kind, const WidgetConfiguration& current,
                              const std::optional<core::AgendaSnapshot>& snapshot,
                              QWidget* parent = nullptr);

    WidgetConfiguration configuration() const;
    QListWidget* list() const { return list_; }
    QCheckBox* allDay() const { return allDay_; }

private:
    WidgetKind kind_;
    QListWidget* list_;
    QCheckBox* allDay_ = nullptr;
};

} // namespace orvo::widget
