/*
 * Lays out two rows of controls and ties them to the view model in both directions. What the user
 * does goes straight to the model, and the model's change signals come back through one refresh,
 * showModel, which can run at any time once the widgets exist. The constructor therefore makes the
 * widgets first, then binds them, then shows the model's present state. Keyboard focus is asked
 * for by flags in the model, which are lowered here as soon as the field has been given the focus.
 */
#include "Tivani/Agenda/AgendaToolbar.h"

#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/BusyIndicator.h"
#include "Tivani/Agenda/OrvoBlue.h"
#include "Tivani/Agenda/QuickEntryBox.h"
#include "Tivani/Agenda/ShrinkingTitle.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "RoridoDizi/L10n.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo::app {
namespace {

using core::L10n;

// The button shows a symbol and no text, so the name is given both to screen readers and to the
// tooltip.
QToolButton* symbolButton(const QString& symbol, const QString& name, const QColor& color) {
    auto* button = new QToolButton;
    button->setIcon(kit::OrvoSymbols::icon(symbol, color));
    button->setIconSize(QSize(14, 14));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QString modeTooltip() {
    return L10n::text(
        QStringLiteral("Dia Ctrl+1 · Semana Ctrl+2 · Mês Ctrl+3 · Ano Ctrl+4 · Lista Ctrl+5"),
        QStringLiteral("Day Ctrl+1 · Week Ctrl+2 · Month Ctrl+3 · Year Ctrl+4 · List Ctrl+5"));
}

} // namespace

AgendaToolbar::AgendaToolbar(AgendaViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    quickEntry_ = new QuickEntryBox;
    auto* layout = new QVBoxLayout(this);
    // The desktop draws the title bar, so the top needs no room for window buttons.
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(10);
    layout->addWidget(quickEntry_);
    layout->addWidget(makeMainRow());
    // The first refresh runs with the signals already connected. Filling the search field then
    // sends the model its own text back, which setSearchText drops as unchanged.
    bindModel();
    showModel();
}

QWidget* AgendaToolbar::makeMainRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    title_ = new ShrinkingTitle;
    busy_ = new BusyIndicator;
    // Hidden until showModel finds the model loading.
    busy_->setVisible(false);
    layout->addWidget(title_);
    layout->addWidget(busy_);
    // The stretch pushes all that follows to the right edge and leaves the title and wheel on the
    // left.
    layout->addStretch(1);

    const QColor text = palette().color(QPalette::ButtonText);
    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(2);
    previous_ =
        symbolButton(QStringLiteral("chevron.backward"),
                     L10n::text(QStringLiteral("Anterior"), QStringLiteral("Previous")), text);
    today_ = new QToolButton;
    today_->setText(L10n::text(QStringLiteral("Hoje"), QStringLiteral("Today")));
    today_->setToolTip(QStringLiteral("Ctrl+T"));
    today_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    next_ = symbolButton(QStringLiteral("chevron.forward"),
                         L10n::text(QStringLiteral("Próximo"), QStringLiteral("Next")), text);
    navigation->addWidget(previous_);
    navigation->addWidget(today_);
    navigation->addWidget(next_);
    layout->addLayout(navigation);

    layout->addWidget(makeModePicker());

    search_ = new QLineEdit;
    search_->setPlaceholderText(L10n::text(QStringLiteral("Buscar"), QStringLiteral("Search")));
    // The field has no label beside it, so the placeholder also serves as its name for screen
    // readers.
    search_->setAccessibleName(search_->placeholderText());
    search_->setClearButtonEnabled(true);
    search_->setMaxLength(searchCap);
    // One width, focused or not, with text or without: the buttons beside it never move.
    search_->setFixedWidth(searchWidth);
    layout->addWidget(search_);

    const QString newEvent = L10n::text(QStringLiteral("Novo evento"), QStringLiteral("New event"));
    // White is used here in place of the palette's text colour because this button is filled with
    // the accent below.
    newEvent_ = symbolButton(QStringLiteral("plus"), newEvent, Qt::white);
    // Replaces the tooltip set by symbolButton to add the shortcut; the accessible name stays the
    // plain one.
    newEvent_->setToolTip(newEvent + QStringLiteral(" (Ctrl+N)"));
    newEvent_->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border-radius: 5px; padding: 4px 8px; }")
            .arg(orvoBlue().name()));
    layout->addWidget(newEvent_);
    return row;
}

QWidget* AgendaToolbar::makeModePicker() {
    auto* picker = new QWidget;
    picker->setToolTip(modeTooltip());
    auto* layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // One segmented control: the chosen mode filled with the accent, in light and dark alike.
    picker->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: 1px solid palette(mid); border-radius: 0; padding: 3px 12px;"
            " background: palette(button); color: palette(button-text); }"
            "QPushButton:checked { background: %1; border-color: %1; color: white; }")
            .arg(orvoBlue().name()));
    // Being exclusive, the group unchecks the old mode when another is checked, so showModel needs
    // to check only the current one.
    modes_ = new QButtonGroup(picker);
    modes_->setExclusive(true);
    for (AgendaMode mode : allAgendaModes) {
        auto* button = new QPushButton(app::title(mode));
        button->setCheckable(true);
        button->setProperty("mode", rawValue(mode));
        button->setToolTip(modeTooltip());
        // The title gives way first: a mode's name is never cut.
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // The button's id in the group is the mode's integer value, which the idClicked handler in
        // bindModel casts back. The two conversions must stay in step.
        modes_->addButton(button, static_cast<int>(mode));
        // showModel looks the mode up with at(), which throws for a missing key, so a mode the
        // model can take must have its button here.
        modeButtons_[mode] = button;
        layout->addWidget(button);
    }
    return picker;
}

void AgendaToolbar::bindModel() {
    QLineEdit* field = quickEntry_->field();
    // textEdited does not fire for setText, so text that showModel writes into this field is not
    // sent back to the model.
    connect(field, &QLineEdit::textEdited, &model_, &AgendaViewModel::setQuickEntryText);
    connect(field, &QLineEdit::returnPressed, &model_, &AgendaViewModel::submitQuickEntry);
    connect(quickEntry_->createButton(), &QPushButton::clicked, &model_,
            &AgendaViewModel::submitQuickEntry);
    // textChanged does fire for setText. The echo ends in the model, where an equal text returns
    // before any signal.
    connect(search_, &QLineEdit::textChanged, &model_, &AgendaViewModel::setSearchText);
    // A step is one period of the current mode: -1 goes back a day, a week, a month, a year, or 30
    // days in the list.
    connect(previous_, &QToolButton::clicked, &model_, [this] { model_.step(-1); });
    connect(next_, &QToolButton::clicked, &model_, [this] { model_.step(1); });
    // Today comes from the model's own clock, the same source as its idea of now, not from the
    // system directly.
    connect(today_, &QToolButton::clicked, &model_,
            [this] { model_.setAnchor(model_.clockNow()); });
    connect(newEvent_, &QToolButton::clicked, &model_, [this] { model_.newEvent(); });
    // idClicked reports clicks and not setChecked, so the check made by showModel does not call
    // setMode again.
    connect(modes_, &QButtonGroup::idClicked, &model_,
            [this](int id) { model_.setMode(static_cast<AgendaMode>(id)); });

    connect(&model_, &AgendaViewModel::quickEntryTextChanged, this, &AgendaToolbar::showModel);
    connect(&model_, &AgendaViewModel::searchTextChanged, this, &AgendaToolbar::showModel);
    // The title depends on the mode, the anchor and the calendar, so a change in any of the three
    // leads to a refresh.
    connect(&model_, &AgendaViewModel::modeChanged, this, &AgendaToolbar::showModel);
    connect(&model_, &AgendaViewModel::anchorChanged, this, &AgendaToolbar::showModel);
    connect(&model_, &AgendaViewModel::calendarChanged, this, &AgendaToolbar::showModel);
    connect(&model_, &AgendaViewModel::isLoadingChanged, this, &AgendaToolbar::showModel);
    // Lowering the flag emits this signal again, and that second call stops at the first test.
    // While the toolbar is hidden the flag is left raised for showEvent to find.
    connect(&model_, &AgendaViewModel::focusQuickEntryChanged, this, [this] {
        if (model_.focusQuickEntry() && isVisible())
            takeQuickEntryFocus();
    });
    connect(&model_, &AgendaViewModel::focusSearchChanged, this, [this] {
        if (model_.focusSearch() && isVisible())
            takeSearchFocus();
    });
}

void AgendaToolbar::showModel() {
    // Writing only a different text matters while the user types: setText moves the cursor to the
    // end, which would disturb an edit in the middle of a word.
    if (quickEntry_->field()->text() != model_.quickEntryText())
        quickEntry_->field()->setText(model_.quickEntryText());
    if (search_->text() != model_.searchText())
        search_->setText(model_.searchText());
    modeButtons_.at(model_.mode())->setChecked(true);
    title_->setText(model_.title());
    busy_->setVisible(model_.isLoading());
}

// The flag has to be lowered after use. The model ignores a request equal to the present value, so
// a flag left raised would swallow the next one.
void AgendaToolbar::takeQuickEntryFocus() {
    quickEntry_->field()->setFocus(Qt::OtherFocusReason);
    model_.setFocusQuickEntry(false);
}

void AgendaToolbar::takeSearchFocus() {
    search_->setFocus(Qt::OtherFocusReason);
    // With the old search selected, the first key typed replaces it.
    search_->selectAll();
    model_.setFocusSearch(false);
}

void AgendaToolbar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A request made while the window was closed (the first show, a shortcut) is honoured
    // once the field can take the keyboard.
    if (model_.focusQuickEntry())
        takeQuickEntryFocus();
}

} // namespace orvo::app
