#include "Tivani/Settings/BrowserPicker.h"

#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QSignalBlocker>

namespace orvo::app {
namespace {

constexpr int browserIconSize = 16;
constexpr int collapsedWidth = 15;

// An entry's icon is a theme name or, for entries that name a file, that file.
QIcon iconFor(const QString& iconName) {
    if (QFileInfo(iconName).isAbsolute())
        return QIcon(iconName);
    return QIcon::fromTheme(iconName);
}

} // namespace

BrowserPicker::BrowserPicker(std::shared_ptr<BrowserPickerViewModel> viewModel, QWidget* parent)
    : QComboBox(parent), viewModel_(std::move(viewModel)) {
    setIconSize(QSize(browserIconSize, browserIconSize));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Beside an address it is an icon and an arrow, not a field.
    if (viewModel_->controlShowImageOnly())
        setFrame(false);
    const auto& options = viewModel_->options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const QString text = viewModel_->controlShowImageOnly() ? QString() : options[i].name;
        addItem(iconFor(options[i].iconName), text, static_cast<int>(i));
        setItemData(count() - 1, options[i].name, Qt::ToolTipRole);
        if (i == 0 && options.size() > 1)
            insertSeparator(count());
    }

    QPointer<BrowserPicker> self(this);
    disposeBag_.insert(viewModel_->selectedIndex().subscribe([self](int option) {
        if (self)
            self->selectOption(option);
    }));
    disposeBag_.insert(viewModel_->controlShowIcon().subscribe([self](bool shown) {
        if (!self)
            return;
        if (shown)
            self->setMaximumWidth(QWIDGETSIZE_MAX);
        else
            self->setMaximumWidth(collapsedWidth);
    }));
    // Only the user's picks are written; selections made from the store are not sent back.
    const auto changes = viewModel_->selectedIndexObserver();
    connect(this, &QComboBox::activated, this,
            [this, changes](int) { changes.onNext(selectedOption()); });
}

int BrowserPicker::selectedOption() const {
    const QVariant option = currentData();
    return option.isValid() ? option.toInt() : 0;
}

void BrowserPicker::selectOption(int option) {
    const QSignalBlocker quiet(this);
    const int index = findData(option);
    setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace orvo::app
