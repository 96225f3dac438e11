/*
 * Builds the sheet of one calendar's options and ties its checkboxes to the view model in both
 * directions. A stored value travels through bind into the checkbox, and a click travels back
 * through the matching observer, which writes it. The browser row exists only when the view model
 * supplies a picker model. The static present opens a sheet that deletes itself on closing, while
 * one made through the constructor belongs to its parent or caller.
 */
#include "Tivani/Settings/CalendarSettingsDialog.h"

#include "Tivani/Controls/Scaling.h"
#include "Tivani/Settings/BrowserPicker.h"
#include "Tivani/Settings/Checkbox.h"
#include "Tivani/Controls/ElidedLabel.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo::app {

CalendarSettingsDialog::CalendarSettingsDialog(std::unique_ptr<CalendarSettingsViewModel> viewModel,
                                               QWidget* parent)
    : QDialog(parent), viewModel_(std::move(viewModel)) {
    // The parameter was emptied by the move in the initialiser list, so everything from here on
    // has to read viewModel_.
    setWindowTitle(viewModel_->title());
    const auto scaling = Scaling::observable();
    holiday_ = new Checkbox(Strings::Settings::Calendar::holidayCalendar(), scaling, this);
    showNextEvent_ = new Checkbox(Strings::Settings::NextEvent::showNextEvent(), scaling, this);
    showNextEventTitle_ =
        new Checkbox(Strings::Settings::NextEvent::showNextEventTitle(), scaling, this);

    auto* title = new ElidedLabel(viewModel_->title(), this);
    title->setAlignment(Qt::AlignCenter);
    QPalette colors = title->palette();
    colors.setColor(QPalette::WindowText,
                    kit::OrvoSettingsMetrics::textSecondary().resolve(colors));
    title->setPalette(colors);
    close_ = new QToolButton(this);
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setIcon(
        kit::OrvoSymbols::icon(QStringLiteral("xmark.circle.fill"),
                               kit::OrvoSettingsMetrics::textSecondary().resolve(colors)));
    // Escape ends in reject as well, so both ways of closing take the same path. The options are
    // already stored by then, and rejecting undoes nothing.
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);

    auto* top = new QGridLayout;
    top->setContentsMargins(50, 0, 0, 0);
    top->addWidget(title, 0, 0);
    top->addWidget(close_, 0, 1, Qt::AlignRight);

    auto* nextEvent = new QVBoxLayout;
    nextEvent->setSpacing(4);
    nextEvent->addWidget(showNextEvent_);
    nextEvent->addWidget(showNextEventTitle_);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(24, 16, 24, 24);
    content->setSpacing(24);
    content->addWidget(holiday_);
    content->addLayout(nextEvent);
    // Without a picker model the row is left out and browserPicker_ stays null, so users of
    // browserPicker() must check it.
    if (const auto browsers = viewModel_->browserPickerViewModel()) {
        auto* browser = new QHBoxLayout;
        auto* label = new QLabel(Strings::Settings::Calendar::preferredBrowser(), this);
        label->setTextFormat(Qt::PlainText);
        browserPicker_ = new BrowserPicker(browsers, this);
        browser->addWidget(label, 1);
        browser->addWidget(browserPicker_);
        content->addLayout(browser);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 16, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addLayout(content);
    // The sheet is held at the size its layout asks for and cannot be resized by hand. The strut
    // sets a minimum width for the column, so short texts do not shrink it below 300.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addStrut(300);

    // Bound last, so that a value delivered during subscribing finds the widgets and the layout
    // complete.
    bind(holiday_, viewModel_->isHolidayCalendar(), viewModel_->isHolidayCalendarObserver());
    bind(showNextEvent_, viewModel_->showNextEvent(), viewModel_->showNextEventObserver());
    bind(showNextEventTitle_, viewModel_->showNextEventTitle(),
         viewModel_->showNextEventTitleObserver());
}

CalendarSettingsDialog::~CalendarSettingsDialog() = default;

CalendarSettingsDialog*
CalendarSettingsDialog::present(std::unique_ptr<CalendarSettingsViewModel> viewModel,
                                QWidget* presenter) {
    // Window-modal over the settings window, which outlives it; deletes itself once closed and
    // nobody awaits it.
    auto* dialog = new CalendarSettingsDialog(std::move(viewModel), presenter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, without waiting for the sheet to close. The returned pointer is
    // valid only until then, so a caller that keeps it needs a guard such as QPointer.
    dialog->open();
    return dialog;
}

void CalendarSettingsDialog::bind(Checkbox* checkbox, const platform::rx::Observable<bool>& state,
                                  const platform::rx::Observer<bool>& changes) {
    // Turns null once the checkbox is destroyed, so a late value is dropped instead of reaching a
    // dead widget.
    QPointer<Checkbox> guarded(checkbox);
    // States set from the store are not sent back: only the user's clicks write.
    disposeBag_.insert(state.subscribe([guarded](bool on) {
        if (!guarded)
            return;
        // setChecked emits toggled but not clicked, so the write below would not run in either
        // case; the blocker also keeps toggled from other listeners.
        const QSignalBlocker quiet(guarded);
        guarded->setChecked(on);
    }));
    // The observer is captured by value because the reference ends with this call, while the
    // connection lasts as long as the sheet and the checkbox.
    connect(checkbox, &QCheckBox::clicked, this, [changes](bool on) { changes.onNext(on); });
}

} // namespace orvo::app
