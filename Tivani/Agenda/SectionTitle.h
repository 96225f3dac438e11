#pragma once

#include <QLabel>

namespace orvo::app {

// A small upper-case heading of the agenda sidebar ("UP NEXT", an account's name).
class SectionTitle final : public QLabel {
    Q_OBJECT
public:
    explicit SectionTitle(const QString& text, QWidget* parent = nullptr);
};

} // namespace orvo::app
