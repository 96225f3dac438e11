#pragma once

#include "OrvoKit/Settings/OrvoSettingsPage.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo::kit {
class OrvoPreferences;
class OrvoRowWithControl;
class OrvoSection;
class OrvoToggleRow;
} // namespace orvo::kit

namespace orvo::platform::calendarstore {
enum class EntityType;
}

namespace orvo::app {

class GeneralSettingsModel;

// The general page: the tray items, the next-event item and its alerts, the event list, the
// month grid, the introduction, and the calendar store's access and folders. Every control is
// bound to one of the model's settings, so a change shows at once, wherever it was made.
class GeneralSettingsView : public kit::OrvoSettingsPage {
    Q_OBJECT
public:
    // The model and the kit's preferences outlive the page.
    GeneralSettingsView(GeneralSettingsModel& model, kit::OrvoPreferences& kitPreferences,
                        QWidget* parent = nullptr);

    // The row titled so, for tests and the window's focus; none when there is none.
    kit::OrvoRowWithControl* row(const QString& title) const;
    QLineEdit* customFormatField() const { return customFormatField_; }
    QLabel* customFormatPreview() const { return customFormatPreview_; }
    // Chooses a folder for a folder row as its Choose… button does, without the dialog.
    std::function<QString(const QString& title, const QString& current)> chooseFolder;

Q_SIGNALS:
    // The page came on screen: what may have changed elsewhere is read again.
    void shown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    kit::OrvoSection* menuBarSection();
    kit::OrvoToggleRow* relaunchRow();
    kit::OrvoSection* nextEventSection();
    kit::OrvoSection* attentionSection();
    kit::OrvoSection* eventsSection();
    kit::OrvoSection* calendarSection();
    kit::OrvoSection* introductionSection(kit::OrvoPreferences& kitPreferences);
    kit::OrvoSection* systemSection();
    QWidget* accessRow(platform::calendarstore::EntityType type);
    void showCustomFormatPreview();

    GeneralSettingsModel& model_;
    QLineEdit* customFormatField_ = nullptr;
    QLabel* customFormatPreview_ = nullptr;
};

} // namespace orvo::app
