#pragma once

#include <QWidget>

class QVBoxLayout;

namespace orvo::kit {

// The rounded card that holds a section's rows, with a thin line between two rows. With no
// rows there is no card at all.
class OrvoSectionRows : public QWidget {
    Q_OBJECT
public:
    explicit OrvoSectionRows(QWidget* parent = nullptr);

    void addRow(QWidget* row);
    int rowCount() const { return rowCount_; }
    int separatorCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* layout_;
    int rowCount_ = 0;
};

} // namespace orvo::kit
