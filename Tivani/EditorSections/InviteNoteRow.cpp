#include "Tivani/EditorSections/InviteNoteRow.h"

#include "Tivani/EditorSections/EditorCaption.h"
#include "Tivani/EventEditor/EditorIcon.h"
#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "RoridoDizi/Meetings/InviteDelivery.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvo::app {

namespace {

constexpr int rowSpacing = 6;
constexpr int inviteNoteBottomInset = 6;

} // namespace

InviteNoteRow::InviteNoteRow(EventEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), content_(new QWidget), note_(new EditorCaption) {
    // The row itself stays shown and shrinks to nothing with its content, so that its host
    // never has to show or hide it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content_);
    auto* layout = new QHBoxLayout(content_);
    layout->setContentsMargins(EditorMetrics::rowPadding, 0, EditorMetrics::rowPadding,
                               inviteNoteBottomInset);
    layout->setSpacing(rowSpacing);
    layout->addWidget(new EditorIcon(QStringLiteral("envelope")), 0, Qt::AlignTop);
    layout->addWidget(note_, 1, Qt::AlignTop);
    // The route follows the calendar, Teams and the invitees, all of which end in this signal.
    connect(&viewModel_, &EventEditorViewModel::stateChanged, this, &InviteNoteRow::showNote);
    showNote();
}

bool InviteNoteRow::showsNote() const {
    return !content_->isHidden();
}

void InviteNoteRow::showNote() {
    const std::optional<QString> note = viewModel_.inviteDelivery().note();
    if (note)
        note_->setText(*note);
    content_->setVisible(note.has_value());
}

} // namespace orvo::app
