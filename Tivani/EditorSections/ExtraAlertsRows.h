#pragma once

#include "Tivani/EventEditor/EventAlert.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace orvo::app {

class EditorBasics;
class EventEditorViewModel;

// The alert card's rows under the first alert: one row per further alert, each with a menu and
// a remove button; one row per loaded offset the menus do not offer, shown as text and only
// removable; a button that adds one more alert; and, for a Microsoft 365 calendar, the notice
// that such a calendar keeps only the first. The rows keep nothing of their own: the alerts
// live in the editor's basics and every change goes there at once.
class ExtraAlertsRows : public QWidget {
    Q_OBJECT

public:
    // Past this many further alerts the add button goes: with the first, five in all.
    static constexpr qsizetype maximumFurtherAlerts = 4;
    static constexpr int textInset = 36;

    explicit ExtraAlertsRows(EventEditorViewModel& viewModel, QWidget* parent = nullptr);

    // What the menu at `position` shows: that further alert, `none` past the list.
    static EventAlert shownAlert(const EditorBasics& basics, qsizetype position);
    // The menu at `position` chose `choice`: `none` removes that alert, any other replaces it.
    static void choose(EditorBasics& basics, qsizetype position, EventAlert choice);
    static bool offersAnotherAlert(const EditorBasics& basics, EventAlert firstAlert);
    static bool showsMicrosoftNotice(const EditorBasics& basics,
                                     const std::optional<QString>& calendarId);

    // The rows as shown now, for tests.
    qsizetype extraAlertRowCount() const { return qsizetype(extraRows_.size()); }
    qsizetype otherAlertRowCount() const { return qsizetype(otherRows_.size()); }
    QComboBox* alertPicker(qsizetype position) const;
    QAbstractButton* removeAlertButton(qsizetype position) const;
    QLabel* otherAlertLabel(qsizetype position) const;
    QAbstractButton* removeOtherAlertButton(qsizetype position) const;
    QAbstractButton* addAlertButton() const { return addButton_; }
    QWidget* addAlertRow() const { return addRow_; }
    QLabel* microsoftNotice() const { return notice_; }

private:
    struct ExtraRow {
        QWidget* block;
        QComboBox* picker;
        QAbstractButton* remove;
    };
    struct OtherRow {
        QWidget* block;
        QLabel* text;
        QAbstractButton* remove;
    };

    ExtraRow makeExtraRow(qsizetype position);
    OtherRow makeOtherRow(qsizetype position);
    QWidget* makeAddRow();
    void showAlerts();
    void showExtraAlerts();
    void showOtherAlerts();

    EventEditorViewModel& viewModel_;
    QVBoxLayout* extraHolder_;
    QVBoxLayout* otherHolder_;
    std::vector<ExtraRow> extraRows_;
    std::vector<OtherRow> otherRows_;
    QWidget* addRow_ = nullptr;
    QAbstractButton* addButton_ = nullptr;
    QLabel* notice_ = nullptr;
};

} // namespace orvo::app
