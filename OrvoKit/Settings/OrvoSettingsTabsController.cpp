/*
 * Shows one pane at a time in a stack, with a tab button for each pane at the same index. Clicks
 * and `select` both go through selectIndex, which checks the button, switches the page and then
 * lets didSelect save the choice, set the titles, resize the window and notify the listener. The
 * constructor builds every pane's view up front and restores the remembered one. Titles and sizes
 * reach a surrounding window only once the widget is placed in one.
 */
#include "OrvoKit/Settings/OrvoSettingsTabsController.h"

#include "OrvoKit/Motion/OrvoMotion.h"
#include "OrvoKit/Settings/OrvoSettingsTabButton.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace orvo::kit {

namespace {

constexpr int resizeMilliseconds = 200;

} // namespace

OrvoSettingsTabsController::OrvoSettingsTabsController(QString appName,
                                                       std::vector<OrvoSettingsPane> panes,
                                                       OrvoPaneMemory memory, QWidget* parent)
    : QWidget(parent), appName_(std::move(appName)), panes_(std::move(panes)),
      memory_(std::move(memory)), tabBar_(new QWidget(this)), stack_(new QStackedWidget(this)),
      resizeAnimation_(new QVariantAnimation(this)) {
    // Later code takes the first pane and the first button without checking, so an empty list ends
    // the program here.
    if (panes_.empty())
        qFatal("OrvoSettingsTabsController needs at least one pane");
    resizeAnimation_->setDuration(resizeMilliseconds);
    resizeAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
    // Each step sets a fixed size, so the window follows the animation yet cannot be resized by
    // the user. Without a surrounding window there is nothing to resize.
    connect(resizeAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& size) {
        if (window() != this)
            window()->setFixedSize(size.toSize());
    });
    buildTabs();
}

// Runs once, from the constructor. Pages and buttons are added in the order of `panes_`, because a
// single index addresses all three.
void OrvoSettingsTabsController::buildTabs() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tabLayout = new QHBoxLayout(tabBar_);
    tabLayout->setContentsMargins(8, 6, 8, 6);
    tabLayout->setSpacing(2);
    tabLayout->addStretch(1);
    layout->addWidget(tabBar_);
    layout->addWidget(stack_, 1);

    QStringList identifiers;
    for (const OrvoSettingsPane& pane : panes_)
        identifiers << pane.id;
    const QString restored = memory_.restoreIdentifier(identifiers, panes_.front().id);

    isConfiguring_ = true;
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        const OrvoSettingsPane& pane = panes_[i];
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        // A pane without a function gets a blank view. A function that is set must return a
        // widget, since it is used at once.
        QWidget* view = pane.makeView ? pane.makeView() : new QWidget;
        view->setFixedSize(pane.contentSize);
        // The page may be larger than its fixed-size view, for instance while the window is
        // resizing; the view then stays centred.
        pageLayout->addWidget(view, 0, Qt::AlignCenter);
        page->setWindowTitle(pane.title);
        stack_->addWidget(page);

        auto* button = new OrvoSettingsTabButton(pane.title, pane.systemImage, tabBar_);
        button->setObjectName(pane.id);
        const int index = static_cast<int>(i);
        // The index is captured by value, so each button keeps its own after the loop moves on.
        connect(button, &OrvoSettingsTabButton::clicked, this,
                [this, index] { selectIndex(index); });
        tabLayout->addWidget(button);
        buttons_.push_back(button);
    }
    tabLayout->addStretch(1);
    buttons_.front()->setChecked(true);
    isConfiguring_ = false;

    const auto restoredPane = std::find_if(panes_.begin(), panes_.end(),
                                           [&](const auto& pane) { return pane.id == restored; });
    // The stack already shows page 0 after the loop, so restoring the first pane returns early
    // from selectIndex. Restoring another one runs didSelect, before a caller has had a chance to
    // set `onSelect`.
    selectIndex(restoredPane == panes_.end() ? 0 : static_cast<int>(restoredPane - panes_.begin()));
    // Saves the first pane too, for which didSelect has not run.
    memory_.saveIdentifier(restored);
}

void OrvoSettingsTabsController::select(const QString& paneID) {
    for (std::size_t i = 0; i < panes_.size(); ++i)
        if (panes_[i].id == paneID) {
            selectIndex(static_cast<int>(i));
            return;
        }
}

QString OrvoSettingsTabsController::selectedPaneID() const {
    const int index = selectedIndex();
    // A negative index would turn into a huge unsigned one, so it is mapped to the first pane.
    return panes_.at(index < 0 ? 0 : static_cast<std::size_t>(index)).id;
}

int OrvoSettingsTabsController::selectedIndex() const {
    return stack_->currentIndex();
}

// Searches direct children only, which finds the pane's view and not a widget nested in it. An
// index outside the stack gives null.
QWidget* OrvoSettingsTabsController::paneView(int index) const {
    QWidget* page = stack_->widget(index);
    return page ? page->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The index must belong to a pane, or `at` throws. Choosing the pane already shown only checks its
// button: nothing is saved or resized and `onSelect` is not called.
void OrvoSettingsTabsController::selectIndex(int index) {
    buttons_.at(static_cast<std::size_t>(index))->setChecked(true);
    if (index == stack_->currentIndex())
        return;
    stack_->setCurrentIndex(index);
    relayOut(stack_->currentWidget());
    didSelect(index);
}

void OrvoSettingsTabsController::relayOut(QWidget* page) {
    // A page is built and laid out while another is in front; what its rows measured then
    // can be out of date by the time it shows (the about header came out three pixels short,
    // cutting its family icons), so every layout in it measures afresh.
    for (QLayout* layout : page->findChildren<QLayout*>())
        layout->invalidate();
}

// The listener is called last, when the choice is saved and the titles are set; an animated resize
// may still be running.
void OrvoSettingsTabsController::didSelect(int index) {
    if (isConfiguring_)
        return;
    const OrvoSettingsPane& pane = panes_.at(static_cast<std::size_t>(index));
    memory_.saveIdentifier(pane.id);
    const QString title = windowTitle(appName_, pane, static_cast<int>(panes_.size()));
    setWindowTitle(title);
    if (window() != this)
        window()->setWindowTitle(title);
    resizeWindow(contentSize(pane));
    if (onSelect)
        onSelect(pane.id);
}

QString OrvoSettingsTabsController::windowTitle(const QString& appName,
                                                const OrvoSettingsPane& pane, int paneCount) {
    if (paneCount == 1)
        return OrvoKitStrings::text(OrvoKitText::settingsWindowTitle, {appName},
                                    OrvoLanguageChoice::current());
    return pane.title;
}

// With buttons 51 high and margins of 6 above and below, the tab bar takes 63, so a 600 by 400
// pane needs 600 by 463.
QSize OrvoSettingsTabsController::contentSize(const OrvoSettingsPane& pane) const {
    return {pane.contentSize.width(), tabBar_->sizeHint().height() + pane.contentSize.height()};
}

bool OrvoSettingsTabsController::isResizeAnimating() const {
    return resizeAnimation_->state() == QAbstractAnimation::Running;
}

// Expects the size of the window's whole content, as contentSize computes it.
void OrvoSettingsTabsController::resizeWindow(QSize size) {
    if (window() == this)
        return;
    QWidget* host = window();
    // An unfinished resize is stopped first, so that the next one starts from the size the window
    // has reached.
    resizeAnimation_->stop();
    // Qt keeps a window's top-left corner when it resizes, so the top edge stays put.
    if (host->isVisible() && !OrvoMotion::reduceMotion()) {
        resizeAnimation_->setStartValue(host->size());
        resizeAnimation_->setEndValue(size);
        resizeAnimation_->start();
    } else {
        // A hidden window, or one under reduced motion, takes its final size in one step.
        host->setFixedSize(size);
    }
}

} // namespace orvo::kit
