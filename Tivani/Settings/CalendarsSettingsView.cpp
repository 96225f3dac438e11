/*
 * Shows the model's calendars on a settings page, one block per account, and opens a calendar's
 * own settings when the model asks for it. A change of sections rebuilds the whole content; there
 * is no finer update here. Each rebuild clears the lazy rows, deletes the old blocks, registers a
 * factory per calendar and only then asks for the rows in view.
 */
#include "Tivani/Settings/CalendarsSettingsView.h"

#include "Tivani/Settings/CalendarListViewModel.h"
#include "Tivani/Settings/CalendarSettingsDialog.h"
#include "Tivani/Settings/CalendarSettingsRow.h"
#include "Tivani/Settings/CalendarsSettingsModel.h"
#include "Tivani/Settings/LazyRows.h"

#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "RoridoDizi/L10n.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo::app {
namespace {

// Handed to the rows as it is: this page does not connect to the model's text scale.
constexpr double calendarRowTitleSize = 13;

QString emptyText() {
    return core::L10n::text(
        QStringLiteral("Nenhum calendário. Permita o acesso aos calendários na página Geral."),
        QStringLiteral("No calendars. Allow calendar access on the General page."));
}

// The page is never taller than the tallest screen, and no row is lower than a settings row.
int rowsOnOneScreen() {
    // A tallest screen of 1080 pixels and a row height of, say, 40 would give 28: 27 whole rows
    // and one for the remainder. With no screen at all the result is 1.
    int height = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        height = std::max(height, screen->availableGeometry().height());
    return height / kit::OrvoSettingsMetrics::rowHeight + 1;
}

} // namespace

CalendarsSettingsView::CalendarsSettingsView(CalendarsSettingsModel& model, QWidget* parent)
    : kit::OrvoSettingsPage(parent), model_(model) {
    content_ = new QWidget;
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    addBlock(content_);
    lazyRows_ = std::make_unique<LazyRows>(*this, rowsOnOneScreen());
    connect(&model_, &CalendarsSettingsModel::sectionsChanged, this,
            &CalendarsSettingsView::showSections);
    connect(&model_, &CalendarsSettingsModel::settingsRequested, this,
            [this](const core::CalendarModel& calendar, QWidget* presenter) {
                CalendarSettingsDialog::present(
                    model_.viewModel().calendarSettingsViewModel(calendar), presenter);
            });
    // The signal tells only of later changes, so what the model already holds is shown here.
    showSections();
}

CalendarsSettingsView::~CalendarsSettingsView() = default;

QList<CalendarSettingsRow*> CalendarsSettingsView::rows() const {
    // The search goes through all levels, since the rows sit inside the account blocks and are not
    // direct children.
    return content_->findChildren<CalendarSettingsRow*>();
}

void CalendarsSettingsView::showSections() {
    // Must come before the old blocks are deleted, because the widgets that add() returned are
    // inside them.
    lazyRows_->clear();
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The loop has just deleted the note, if there was one; the pointer must not outlive it.
    emptyNote_ = nullptr;
    if (model_.sections().empty()) {
        auto* note = new kit::OrvoSection;
        auto* text = new QLabel(emptyText());
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        QPalette colors = text->palette();
        colors.setColor(QPalette::WindowText,
                        kit::OrvoSettingsMetrics::textSecondary().resolve(colors));
        text->setPalette(colors);
        note->addRow(text);
        contentLayout_->addWidget(note);
        emptyNote_ = note;
        // Nothing was registered with the lazy rows, so there are no rows to build.
        return;
    }
    for (const CalendarSection& section : model_.sections()) {
        auto* block = new kit::OrvoSection(section.account.title);
        for (const core::CalendarModel& calendar : section.calendars) {
            // The calendar is captured by copy: the row may be built on a later scroll, when the
            // model's sections have been replaced.
            block->addRow(lazyRows_->add([this, calendar] {
                return new CalendarSettingsRow(model_, calendar, true, calendarRowTitleSize);
            }));
        }
        contentLayout_->addWidget(block);
    }
    // Comes last, when every row is registered and every block is in the layout.
    lazyRows_->buildRowsInViewOnceLaidOut();
}

} // namespace orvo::app
