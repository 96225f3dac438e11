#pragma once

#include "RoridoDizi/Events/EventAvailability.h"
#include "Tivani/EditorSections/AnchoredPopover.h"
#include "Tivani/EditorSections/CustomRepeatView.h"
#include "Tivani/EditorSections/RepeatChoice.h"
#include "Tivani/EventEditor/EditorSection.h"

#include <QPointer>

#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;

namespace orvo::app {

class DateTimeInput;
class EditorBasics;
class EventEditorViewModel;

// The editor's repeat card: the repeat menu (fixed rules and "Custom…", which opens the
// custom rule in a popover hanging from the menu), when the repetition ends, the note that a
// changed Microsoft series may lose its changed occurrences, and how the event shows the
// user's time. It keeps no copy of the rule: every control reads the editor's basics and
// writes each choice into them at once.
class RepeatEditorSection : public EditorSection {
    Q_OBJECT

public:
    explicit RepeatEditorSection(EventEditorViewModel& viewModel, QWidget* parent = nullptr);
    ~RepeatEditorSection() override;

    // True while the custom rule popover is open.
    bool showsCustom() const { return showsCustom_; }
    // What "Custom…" does: a weekly rule on the start's weekday when there is no rule, then
    // the popover.
    void openCustom();

    // The controls, for the window and its tests.
    QToolButton* repeatButton() const { return repeatButton_; }
    QMenu* repeatMenu() const { return repeatMenu_; }
    QAction* choiceAction(const RepeatChoice& choice) const;
    QWidget* endRow() const { return endRow_; }
    QComboBox* endKindPicker() const { return endKind_; }
    DateTimeInput* endDateInput() const { return endDate_; }
    QSpinBox* endCountStepper() const { return endCount_; }
    QWidget* seriesNote() const { return seriesNote_; }
    QLabel* seriesNoteText() const { return seriesNoteText_; }
    QAbstractButton* showAsSegment(core::EventAvailability availability) const;
    // The popover's content while it is open, else null.
    CustomRepeatView* customView() const { return customView_; }
    AnchoredPopover* customPopover() const { return customPopover_; }

private:
    QWidget* makeRepeatRow();
    QWidget* makeEndRow();
    QWidget* makeSeriesNote();
    QWidget* makeShowAsRow();
    void bindModel();

    void showRule();
    void showRepeatChoice();
    void showEnd();
    void showSeriesNote();
    void showAvailability();

    void choose(const RepeatChoice& choice);
    void popoverClosed();
    EditorBasics& basics() const;
    platform::Calendar calendar() const;
    platform::Date start() const;

    QPointer<EventEditorViewModel> viewModel_;
    QToolButton* repeatButton_ = nullptr;
    QMenu* repeatMenu_ = nullptr;
    std::vector<std::pair<RepeatChoice, QAction*>> choiceActions_;
    QWidget* endDivider_ = nullptr;
    QWidget* endRow_ = nullptr;
    QComboBox* endKind_ = nullptr;
    DateTimeInput* endDate_ = nullptr;
    QSpinBox* endCount_ = nullptr;
    QWidget* seriesNote_ = nullptr;
    QLabel* seriesNoteText_ = nullptr;
    QButtonGroup* showAs_ = nullptr;
    bool showsCustom_ = false;
    QPointer<AnchoredPopover> customPopover_;
    QPointer<CustomRepeatView> customView_;
};

} // namespace orvo::app
