#pragma once

#include "Tivani/Agenda/AgendaMode.h"

#include <QWidget>

#include <map>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QToolButton;

namespace orvo::app {

class AgendaViewModel;
class BusyIndicator;
class QuickEntryBox;
class ShrinkingTitle;

// The band above the agenda's content: the quick-entry box, then the period's title, the
// loading wheel, previous / today / next, the mode picker, the search field and "+". It
// turns the model's focus requests into keyboard focus and clears them.
class AgendaToolbar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchCap = 256;
    static constexpr int searchWidth = 130;

    explicit AgendaToolbar(AgendaViewModel& model, QWidget* parent = nullptr);

    QuickEntryBox* quickEntry() const { return quickEntry_; }
    QLineEdit* searchField() const { return search_; }
    ShrinkingTitle* title() const { return title_; }
    BusyIndicator* busyIndicator() const { return busy_; }
    QAbstractButton* modeButton(AgendaMode mode) const { return modeButtons_.at(mode); }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* todayButton() const { return today_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* newEventButton() const { return newEvent_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeMainRow();
    QWidget* makeModePicker();
    void bindModel();
    void takeQuickEntryFocus();
    void takeSearchFocus();
    void showModel();

    AgendaViewModel& model_;
    QuickEntryBox* quickEntry_;
    ShrinkingTitle* title_ = nullptr;
    BusyIndicator* busy_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* today_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* newEvent_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    std::map<AgendaMode, QAbstractButton*> modeButtons_;
    QLineEdit* search_ = nullptr;
};

} // namespace orvo::app
