#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace orvo::kit {

class OrvoRowLabel;

// A settings row: its label on the left, a control on the right.
class OrvoRowWithControl : public QWidget {
    Q_OBJECT
public:
    OrvoRowWithControl(const QString& title, const std::optional<QString>& subtitle,
                       QWidget* control, QWidget* parent = nullptr);

    OrvoRowLabel* label() const { return label_; }
    QWidget* control() const { return control_; }

private:
    OrvoRowLabel* label_;
    QWidget* control_;
};

} // namespace orvo::kit
