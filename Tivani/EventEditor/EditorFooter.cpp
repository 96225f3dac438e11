/*
 * Builds the Cancel and Save buttons and the window-wide keys that do the same work. A click on
 * Save and Return both end in onSave_ and both check the button's enabled state, so setSaveEnabled
 * governs the two together. Cancel and Escape share closeActiveWindow.
 */
#include "Tivani/EventEditor/EditorFooter.h"

#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EditorNotesTextView.h"
#include "Tivani/Strings/Strings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace orvo::app {

EditorFooter::EditorFooter(std::function<void()> onSave, QWidget* parent)
    : QWidget(parent), onSave_(std::move(onSave)),
      cancel_(new QPushButton(Strings::AccessRequired::cancel())),
      save_(new QPushButton(Strings::Editor::save())) {
    save_->setDefault(true);
    save_->setAutoDefault(true);
    cancel_->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(EditorMetrics::spacing);
    layout->addStretch(1);
    layout->addWidget(cancel_);
    layout->addWidget(save_);
    connect(cancel_, &QPushButton::clicked, this, [] { closeActiveWindow(); });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (save_->isEnabled() && onSave_)
            onSave_();
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [] { closeActiveWindow(); });
    // Qt reports the main Return key and the keypad's Enter as different keys, so each needs its
    // own shortcut.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WindowShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            // Return inside the notes starts a new line; everywhere else it saves, the title
            // included, although it too is a text editor underneath.
            if (auto* notes = qobject_cast<EditorNotesTextView*>(QApplication::focusWidget())) {
                // The shortcut takes the key press before the text view sees it, so the line break
                // has to be inserted by hand.
                notes->insertPlainText(QStringLiteral("\n"));
                return;
            }
            triggerDefault();
        });
    }
}

void EditorFooter::setSaveEnabled(bool enabled) {
    save_->setEnabled(enabled);
}

bool EditorFooter::isSaveEnabled() const {
    return save_->isEnabled();
}

bool EditorFooter::triggerDefault() {
    // Calling an empty std::function throws, so a missing callback counts as nothing to run.
    if (!save_->isEnabled() || !onSave_)
        return false;
    onSave_();
    return true;
}

void EditorFooter::closeActiveWindow() {
    // The window may refuse: close() sends a close event that its handler can ignore.
    if (QWidget* window = QApplication::activeWindow())
        window->close();
}

} // namespace orvo::app
