#pragma once

#include <QWidget>

class QVBoxLayout;

namespace orvo::app {

// A rounded box holding a column of editor rows.
class EditorSection : public QWidget {
    Q_OBJECT

public:
    explicit EditorSection(QWidget* parent = nullptr);

    void addRow(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
};

} // namespace orvo::app
