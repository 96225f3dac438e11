/*
 * Builds the window in which the user edits the map black-list, and passes each edit on to the
 * view model that the dialog owns. The list widget shows copies of the model's items, each row
 * carrying its item's id, so edits and selections go to the model by id and not by row number. The
 * model's changed signal refreshes only the buttons and the expression row; the rows are rebuilt
 * just at the start and after an addition or a removal. Closing commits an open editor and then
 * saves.
 */
#include "Tivani/Settings/MapBlackListDialog.h"

#include "Tivani/Controls/TextInput.h"
#include "Tivani/Settings/MapBlackListViewModel.h"
#include "Tivani/Strings/StringTable.h"
#include "Tivani/Strings/Strings.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvo::app {
namespace {

constexpr int margin = 16;

// The text is set as plain, so markup in a translated string would show as typed. The colour is
// resolved once against the label's own palette and stored in it.
QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText,
                    kit::OrvoSettingsMetrics::textSecondary().resolve(colors));
    label->setPalette(colors);
    return label;
}

// Without focus a click leaves the keyboard focus in the list or the text field, and Tab passes
// the button by.
QPushButton* plainButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

MapBlackListDialog::MapBlackListDialog(std::unique_ptr<MapBlackListViewModel> model,
                                       QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
    setMinimumSize(400, 300);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    add_ = plainButton(QStringLiteral(" + "), this);
    remove_ = plainButton(QStringLiteral(" - "), this);
    showRegex_ = plainButton(QStringLiteral("Regex"), this);
    regex_ = new TextInput(QString(), this);
    regexRow_ = new QWidget(this);
    auto* regexLayout = new QHBoxLayout(regexRow_);
    regexLayout->setContentsMargins(margin, margin, margin, margin);
    regexLayout->addWidget(secondaryLabel(QStringLiteral("Regex:"), regexRow_));
    regexLayout->addWidget(regex_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(margin, 0, margin, 12);
    buttons->setSpacing(4);
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(showRegex_);

    auto* header = secondaryLabel(Strings::MapBlackList::headline(), this);
    header->setContentsMargins(margin, margin, margin, 8);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(regexRow_);

    // The stored expression goes in before the connections are made. textEdited reports only the
    // user's typing, not setText, so filling the field never starts a delayed save.
    regex_->field()->setText(model_->regexText());
    connect(regex_->field(), &QLineEdit::textEdited, this,
            [this](const QString& text) { model_->setRegexText(text); });
    connect(regex_->field(), &QLineEdit::returnPressed, this, [this] { model_->save(); });
    // This signal follows any change of an item's data, not just its text. The model ignores a
    // text equal to the one it holds, so such a call changes no word, though it still saves.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        model_->setItemText(item->data(Qt::UserRole).toUuid(), item->text());
        model_->save();
    });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        QSet<QUuid> selected;
        for (QListWidgetItem* item : list_->selectedItems())
            selected.insert(item->data(Qt::UserRole).toUuid());
        model_->setSelection(selected);
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        model_->newItem();
        showItems();
        // The model appends new items, so after the rebuild the new one is the last row: with two
        // words before, count is 3 and the row is 2. Rebuilding has to come first, as the row does
        // not exist until then.
        QListWidgetItem* added = list_->item(list_->count() - 1);
        list_->scrollToItem(added, QAbstractItemView::PositionAtCenter);
        list_->editItem(added);
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        model_->removeSelected();
        showItems();
    });
    connect(showRegex_, &QPushButton::clicked, this, [this] { model_->showRegex(); });
    // Only the state is refreshed here. Rebuilding the rows on every change would delete the row
    // whose edit or selection caused the signal.
    connect(model_.get(), &MapBlackListViewModel::changed, this, &MapBlackListDialog::showState);
    showItems();
    showState();
}

MapBlackListDialog::~MapBlackListDialog() = default;

// Accepting, rejecting and closing a visible dialog all end here. Committing an editor raises
// itemChanged, which hands the text to the model, so it must happen before the save. That save
// also stores an expression whose delay has not run out.
void MapBlackListDialog::done(int result) {
    // Closing keeps what was typed: a row still being edited is committed first.
    for (auto* editor : list_->viewport()->findChildren<QLineEdit*>())
        Q_EMIT list_->itemDelegate()->commitData(editor);
    model_->save();
    QDialog::done(result);
}

void MapBlackListDialog::showItems() {
    // Clearing and refilling the list would otherwise report an empty selection and changed items.
    // The first would wipe the model's selection before the loop below could restore it from
    // there.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const MapBlackListViewModel::Item& item : model_->items()) {
        auto* row = new QListWidgetItem(item.text, list_);
        // List items are not editable by default, and editItem as well as the edit triggers need
        // this flag.
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        row->setData(Qt::UserRole, item.id);
        row->setSelected(model_->selection().contains(item.id));
    }
}

void MapBlackListDialog::showState() {
    remove_->setEnabled(model_->canRemove());
    // The button and the row take turns: once the expression row is visible, the button that
    // reveals it is gone.
    showRegex_->setVisible(!model_->isRegexVisible());
    regexRow_->setVisible(model_->isRegexVisible());
    regex_->setInvalid(model_->isRegexInvalid());
}

} // namespace orvo::app
