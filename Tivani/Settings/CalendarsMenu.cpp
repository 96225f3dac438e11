/*
 * Fills a menu with a single widget action that holds a scrolling column of calendars grouped by
 * account. The model's signals drive it: new sections empty the column and build it again, while a
 * new text scale only retitles the rows that exist. Rows are registered with the lazy rows as
 * factories, so a rebuild clears those first, then deletes the old widgets, fills the layout and
 * asks for the visible rows last. Both paths go through fitHeight, which caps the column's height
 * and makes the menu measure it again.
 */
#include "Tivani/Settings/CalendarsMenu.h"

#include "Tivani/Settings/CalendarSettingsRow.h"
#include "Tivani/Settings/CalendarsSettingsModel.h"
#include "Tivani/Controls/ElidedLabel.h"
#include "Tivani/Settings/LazyRows.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "RoridoDizi/L10n.h"

#include <QActionEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace orvo::app {
namespace {

constexpr int inset = 16;
constexpr int sectionSpacing = 14;
constexpr int rowSpacing = 8;
// The size at a text scale of 1; rows are given this times the model's scale, so 1.5 makes 19.5.
constexpr double rowTitleSize = 13;
// No row is lower than its switch.
constexpr int lowestRowPitch = 18 + rowSpacing;

// Plain text keeps any markup in the string from being interpreted. The colour is resolved once,
// against the palette the label has on creation.
QLabel* secondaryText(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText,
                    kit::OrvoSettingsMetrics::textSecondary().resolve(colors));
    label->setPalette(colors);
    return label;
}

QFont headerFont() {
    QFont font;
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

CalendarsMenu::CalendarsMenu(CalendarListViewModel& viewModel,
                             platform::rx::Observable<double> textScaling, QWidget* parent)
    : QMenu(parent),
      model_(std::make_unique<CalendarsSettingsModel>(viewModel, std::move(textScaling))) {
    scrollArea_ = new QScrollArea;
    scrollArea_->setFixedWidth(width);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->viewport()->setAutoFillBackground(false);
    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(inset, inset, inset, inset);
    listLayout_->setSpacing(sectionSpacing);
    scrollArea_->setWidget(list_);
    // 500 / 26 + 1 gives 20: 19 whole rows fit in the greatest height, and one more covers a row
    // cut off at the edge.
    lazyRows_ = std::make_unique<LazyRows>(*scrollArea_, greatestHeight / lowestRowPitch + 1);

    listAction_ = new QWidgetAction(this);
    // The action takes ownership of the scroll area, which is why that was created without a
    // parent; the list belongs to the scroll area in turn.
    listAction_->setDefaultWidget(scrollArea_);
    addAction(listAction_);

    connect(model_.get(), &CalendarsSettingsModel::sectionsChanged, this,
            &CalendarsMenu::showSections);
    connect(model_.get(), &CalendarsSettingsModel::textScaleChanged, this,
            &CalendarsMenu::showTextScale);
    // The list goes on following the calendars while the menu is closed; it starts at the
    // top on every opening.
    connect(this, &QMenu::aboutToShow, this, [this] {
        scrollArea_->verticalScrollBar()->setValue(0);
        fitHeight();
    });
    // The model was constructed before the connections above, so sections it received by then
    // signalled to nobody and are picked up here.
    showSections();
}

CalendarsMenu::~CalendarsMenu() = default;

void CalendarsMenu::showSections() {
    // Must come before the loop below, which deletes the widgets that add() returned for the
    // previous list.
    lazyRows_->clear();
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        // takeAt gives up the item but not its widget, so both are deleted; a block takes its
        // header and rows with it. The stretch at the end has no widget, and deleting null does
        // nothing.
        delete item->widget();
        delete item;
    }
    if (model_->sections().empty()) {
        QFont font;
        auto* note = secondaryText(
            core::L10n::text(
                QStringLiteral(
                    "Nenhum calendário. Permita o acesso aos calendários na página Geral."),
                QStringLiteral("No calendars. Allow calendar access on the General page.")),
            font, list_);
        // The column has a fixed width and no horizontal scroll bar, so a long sentence has to
        // wrap.
        note->setWordWrap(true);
        listLayout_->addWidget(note);
    }
    for (const CalendarSection& section : model_->sections()) {
        auto* block = new QWidget(list_);
        auto* blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(rowSpacing);
        auto* header = new ElidedLabel(section.account.title, block);
        header->setFont(headerFont());
        QPalette colors = header->palette();
        colors.setColor(QPalette::WindowText,
                        kit::OrvoSettingsMetrics::textSecondary().resolve(colors));
        header->setPalette(colors);
        blockLayout->addWidget(header);
        for (const core::CalendarModel& calendar : section.calendars) {
            // The calendar is captured by copy because the factory may run long after this loop,
            // when the model has replaced its sections. The text scale is read when the row is
            // built, so a row built late gets the current one.
            blockLayout->addWidget(lazyRows_->add([this, calendar] {
                return new CalendarSettingsRow(*model_, calendar, false,
                                               rowTitleSize * model_->textScale());
            }));
        }
        listLayout_->addWidget(block);
    }
    // Takes up spare height, so that the blocks stay together at the top.
    listLayout_->addStretch();
    fitHeight();
    lazyRows_->buildRowsInViewOnceLaidOut();
}

void CalendarsMenu::showTextScale() {
    // Finds only the rows built so far; the others read the new scale in their factory.
    for (CalendarSettingsRow* row : list_->findChildren<CalendarSettingsRow*>())
        row->setTitleSize(rowTitleSize * model_->textScale());
    // Comes before fitHeight, so that any height changed here counts in the size hint read there.
    lazyRows_->matchHeights();
    fitHeight();
}

// A list 320 pixels high gets a scroll area of 320; one of 900 gets 500 and scrolls.
void CalendarsMenu::fitHeight() {
    const int listHeight = listLayout_->sizeHint().height();
    scrollArea_->setFixedHeight(std::min(listHeight, greatestHeight));
    // A menu measures its items once and keeps the sizes until an item changes: the list's
    // item is told it changed, so the menu takes the list's new height, open or not.
    QActionEvent changed(QEvent::ActionChanged, listAction_);
    // Sent rather than posted: the menu has handled the event by the time adjustSize asks for its
    // size.
    QCoreApplication::sendEvent(this, &changed);
    adjustSize();
}

} // namespace orvo::app
