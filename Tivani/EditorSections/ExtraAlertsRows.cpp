/*
 * Builds the rows for the alerts after the first and keeps them in step with the view model. A
 * click or menu choice writes to EditorBasics, and its change signals, like changes of the first
 * alert or the calendar, lead to showAlerts(), which reads the lists again and adjusts rows, add
 * button and notice. Rows match alerts by position alone: they are added and dropped at the end of
 * their list, and their handlers keep the position they were made with. The static functions take
 * the decisions without needing a widget.
 */
#include "Tivani/EditorSections/ExtraAlertsRows.h"

#include "Tivani/Controls/Dropdown.h"
#include "Tivani/Controls/ImageButton.h"
#include "Tivani/EditorSections/EditorCaption.h"
#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/EditorDivider.h"
#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EditorRow.h"
#include "Tivani/EventEditor/EventEditorViewModel.h"
#include "Tivani/MonthGrid/GridColor.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "RoridoDizi/Events/AlertOffsetText.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Sources/CalendarID.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvo::app {

namespace {

using core::L10n;

constexpr int controlSpacing = 4;
constexpr int removeIconSide = 16;
constexpr int noticeBottomInset = 6;

QString rowTitle() {
    return L10n::text(QStringLiteral("Outro alerta"), QStringLiteral("Another alert"));
}

// Passing the owner to the constructor installs the layout on it, so widgets added later become
// the owner's children and are deleted with it.
QVBoxLayout* column(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout* controlRow(QWidget* owner) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(controlSpacing);
    layout->setAlignment(Qt::AlignVCenter);
    return layout;
}

// A divider and an editor row under it: one further alert.
QWidget* alertBlock(QWidget* control) {
    auto* block = new QWidget;
    QVBoxLayout* layout = column(block);
    layout->addWidget(new EditorDivider);
    layout->addWidget(new EditorRow(rowTitle(), QStringLiteral("bell.badge"), control));
    return block;
}

// The red minus in a circle; its red follows light and dark.
class RemoveAlertButton final : public ImageButton {
public:
    RemoveAlertButton() : ImageButton(QIcon()) {
        const QString label =
            L10n::text(QStringLiteral("Tirar alerta"), QStringLiteral("Remove alert"));
        setAccessibleName(label);
        setToolTip(label);
        setIconSize(QSize(removeIconSide, removeIconSide));
        redraw();
    }

protected:
    // The icon is drawn in a resolved colour, not a palette role, so it has to be made again when
    // the palette changes.
    void changeEvent(QEvent* event) override {
        ImageButton::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            redraw();
    }

private:
    void redraw() {
        const QColor red =
            calendarQColor(core::CalendarColor::named(core::CalendarColor::Named::systemRed),
                           kit::OrvoAdaptiveColor::isDark(palette()));
        setIcon(kit::OrvoSymbols::icon(QStringLiteral("minus.circle.fill"), red));
    }
};

Dropdown* alertMenu() {
    auto* menu = new Dropdown;
    // Each item carries its enum value as data. Choices are read and found by that value, so the
    // order of the menu does not matter to the rows.
    for (const EventAlert choice : kAllEventAlerts)
        menu->addItem(title(choice), static_cast<int>(choice));
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The row's title names the menu; it has no label of its own.
    menu->setAccessibleName(rowTitle());
    return menu;
}

platform::Locale offsetLocale() {
    return platform::Locale(L10n::isPortuguese() ? QStringLiteral("pt_BR")
                                                 : QStringLiteral("en_US"));
}

// Removed rows go after the current event: the row's own menu may be the one that removed it.
void discard(QWidget* block) {
    // deleteLater() leaves the block in its layout until control is back in the event loop. Hiding
    // it first makes the layout give up its space at once.
    block->hide();
    block->deleteLater();
}

} // namespace

ExtraAlertsRows::ExtraAlertsRows(EventEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    QVBoxLayout* layout = column(this);
    // Each kind of row has its own holder, so a menu row appended later still lands above the text
    // rows.
    auto* extras = new QWidget;
    extraHolder_ = column(extras);
    layout->addWidget(extras);
    auto* others = new QWidget;
    otherHolder_ = column(others);
    layout->addWidget(others);
    addRow_ = makeAddRow();
    layout->addWidget(addRow_);
    notice_ =
        new EditorCaption(L10n::text(QStringLiteral("O Microsoft 365 guarda só o primeiro alerta."),
                                     QStringLiteral("Microsoft 365 keeps only the first alert.")));
    notice_->setContentsMargins(textInset, 0, textInset, noticeBottomInset);
    layout->addWidget(notice_);

    EditorBasics& basics = viewModel_.basics();
    connect(&basics, &EditorBasics::extraAlertsChanged, this, &ExtraAlertsRows::showAlerts);
    connect(&basics, &EditorBasics::otherAlertsChanged, this, &ExtraAlertsRows::showAlerts);
    connect(&viewModel_, &EventEditorViewModel::selectedAlertChanged, this,
            &ExtraAlertsRows::showAlerts);
    connect(&viewModel_, &EventEditorViewModel::selectedCalendarIdChanged, this,
            &ExtraAlertsRows::showAlerts);
    // The signals report later changes only, so the first fill is done by hand. It has to follow
    // the creation of addRow_ and notice_, which showAlerts() uses without checking.
    showAlerts();
}

EventAlert ExtraAlertsRows::shownAlert(const EditorBasics& basics, qsizetype position) {
    const std::vector<EventAlert>& extras = basics.extraAlerts();
    if (position < 0 || position >= qsizetype(extras.size()))
        return EventAlert::none;
    return extras[std::size_t(position)];
}

void ExtraAlertsRows::choose(EditorBasics& basics, qsizetype position, EventAlert choice) {
    if (choice == EventAlert::none) {
        basics.removeAlert(position);
        return;
    }
    // Edits a copy and hands the whole list back, so that the change goes through the setter. With
    // three alerts and position 1, the middle one is replaced and the others stay; a position
    // outside the list changes nothing.
    std::vector<EventAlert> extras = basics.extraAlerts();
    if (position < 0 || position >= qsizetype(extras.size()))
        return;
    extras[std::size_t(position)] = choice;
    basics.setExtraAlerts(std::move(extras));
}

// Both kinds of row count towards one limit: two menus and one text row make 3, so another alert
// is offered, while a fourth row of either kind ends the offer. Without a first alert nothing more
// is offered, though rows already there stay.
bool ExtraAlertsRows::offersAnotherAlert(const EditorBasics& basics, EventAlert firstAlert) {
    const auto further = qsizetype(basics.extraAlerts().size() + basics.otherAlerts().size());
    return firstAlert != EventAlert::none && further < maximumFurtherAlerts;
}

bool ExtraAlertsRows::showsMicrosoftNotice(const EditorBasics& basics,
                                           const std::optional<QString>& calendarId) {
    const bool hasFurther = !basics.extraAlerts().empty() || !basics.otherAlerts().empty();
    // The optional is tested before it is read, so an editor with no calendar chosen shows no
    // notice.
    return hasFurther && calendarId &&
           core::CalendarID::fromAppId(*calendarId).source == core::CalendarSourceKind::microsoft;
}

// The position must be that of a row shown now: at() throws for any other, including a negative
// one, which the cast turns into a huge index.
QComboBox* ExtraAlertsRows::alertPicker(qsizetype position) const {
    return extraRows_.at(std::size_t(position)).picker;
}

QAbstractButton* ExtraAlertsRows::removeAlertButton(qsizetype position) const {
    return extraRows_.at(std::size_t(position)).remove;
}

QLabel* ExtraAlertsRows::otherAlertLabel(qsizetype position) const {
    return otherRows_.at(std::size_t(position)).text;
}

QAbstractButton* ExtraAlertsRows::removeOtherAlertButton(qsizetype position) const {
    return otherRows_.at(std::size_t(position)).remove;
}

ExtraAlertsRows::ExtraRow ExtraAlertsRows::makeExtraRow(qsizetype position) {
    auto* control = new QWidget;
    QHBoxLayout* layout = controlRow(control);
    Dropdown* picker = alertMenu();
    layout->addWidget(picker);
    auto* remove = new RemoveAlertButton;
    layout->addWidget(remove);
    // This names the view model itself, so the lambdas may capture it by reference and still be
    // valid after this function returns.
    EventEditorViewModel& model = viewModel_;
    // activated comes only from the user's choice, not from setCurrentIndex(), so a refresh does
    // not write back to the basics.
    connect(picker, &QComboBox::activated, this, [&model, picker, position](int index) {
        choose(model.basics(), position, static_cast<EventAlert>(picker->itemData(index).toInt()));
    });
    connect(remove, &QAbstractButton::clicked, this,
            [&model, position] { model.basics().removeAlert(position); });
    return {alertBlock(control), picker, remove};
}

// Here the position counts within otherAlerts(), apart from the menu rows: the first text row is 0
// however many menus stand above it.
ExtraAlertsRows::OtherRow ExtraAlertsRows::makeOtherRow(qsizetype position) {
    auto* control = new QWidget;
    QHBoxLayout* layout = controlRow(control);
    auto* text = new QLabel;
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    auto* remove = new RemoveAlertButton;
    layout->addWidget(remove);
    EventEditorViewModel& model = viewModel_;
    connect(remove, &QAbstractButton::clicked, this,
            [&model, position] { model.basics().removeOtherAlert(position); });
    return {alertBlock(control), text, remove};
}

// Also sets addButton_. The divider is inside the returned block, so it disappears together with
// the button.
QWidget* ExtraAlertsRows::makeAddRow() {
    auto* block = new QWidget;
    QVBoxLayout* layout = column(block);
    layout->addWidget(new EditorDivider);
    auto* row = new QWidget;
    row->setMinimumHeight(EditorMetrics::rowMinimumHeight);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(textInset, 0, textInset, 0);
    auto* button = new QPushButton(
        L10n::text(QStringLiteral("+ Adicionar alerta"), QStringLiteral("+ Add alert")));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); }"));
    // The first alert is read at the click, not when the row is built, so addAlert() gets the one
    // selected at that moment.
    connect(button, &QPushButton::clicked, this,
            [this] { viewModel_.basics().addAlert(viewModel_.selectedAlert()); });
    rowLayout->addWidget(button);
    rowLayout->addStretch();
    layout->addWidget(row);
    addButton_ = button;
    return block;
}

void ExtraAlertsRows::showAlerts() {
    showExtraAlerts();
    showOtherAlerts();
    const EditorBasics& basics = viewModel_.basics();
    addRow_->setVisible(offersAnotherAlert(basics, viewModel_.selectedAlert()));
    notice_->setVisible(showsMicrosoftNotice(basics, viewModel_.selectedCalendarId()));
}

// Evens out the number of rows, then sets every menu anew. With three alerts A, B, C, removing A
// drops the last row and leaves the two others showing B and C. Going from one alert to three
// appends rows for positions 1 and 2, as the row count before each append is the new row's
// position.
void ExtraAlertsRows::showExtraAlerts() {
    const std::vector<EventAlert>& extras = viewModel_.basics().extraAlerts();
    while (extraRows_.size() > extras.size()) {
        discard(extraRows_.back().block);
        extraRows_.pop_back();
    }
    while (extraRows_.size() < extras.size()) {
        extraRows_.push_back(makeExtraRow(qsizetype(extraRows_.size())));
        extraHolder_->addWidget(extraRows_.back().block);
    }
    for (std::size_t position = 0; position < extras.size(); ++position) {
        QComboBox* picker = extraRows_[position].picker;
        // Keeps the menu's own signals silent while the list is copied into it. A value the menu
        // lacks gives index -1, which leaves it with nothing selected.
        const QSignalBlocker quiet(picker);
        picker->setCurrentIndex(picker->findData(static_cast<int>(extras[position])));
    }
}

void ExtraAlertsRows::showOtherAlerts() {
    const std::vector<double>& offsets = viewModel_.basics().otherAlerts();
    while (otherRows_.size() > offsets.size()) {
        discard(otherRows_.back().block);
        otherRows_.pop_back();
    }
    while (otherRows_.size() < offsets.size()) {
        otherRows_.push_back(makeOtherRow(qsizetype(otherRows_.size())));
        otherHolder_->addWidget(otherRows_.back().block);
    }
    const platform::Locale locale = offsetLocale();
    // Every label is written, even when the number of rows is unchanged, because removing an
    // offset moves the later ones up a row.
    for (std::size_t position = 0; position < offsets.size(); ++position)
        otherRows_[position].text->setText(core::AlertOffsetText::title(offsets[position], locale));
}

} // namespace orvo::app
