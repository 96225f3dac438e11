#pragma once

#include <QWidget>

namespace orvo::app {

// A hair line between two rows, starting under the row text.
class EditorDivider : public QWidget {
    Q_OBJECT

public:
    explicit EditorDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvo::app
