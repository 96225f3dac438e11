#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace orvo::app {

// The notes of an event whose notes this program may not change, in place of the editable
// notes row: at most four lines of selectable text, and a hint under them that tells where
// they can be edited. Empty notes show only the hint.
class ReadOnlyNotesRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumLines = 4;
    static constexpr int notesFontPixels = 13;

    ReadOnlyNotesRow(const QString& notes, const QString& hint, QWidget* parent = nullptr);

    const QString& notes() const { return notes_; }
    void setNotes(const QString& notes);

    // The notes as shown: cut after the fourth line, for the width given.
    QLabel* notesLabel() const { return notesLabel_; }
    QLabel* hintLabel() const { return hintLabel_; }

private:
    void describe();

    QString notes_;
    QLabel* notesLabel_;
    QLabel* hintLabel_;
};

} // namespace orvo::app
