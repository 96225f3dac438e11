#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace orvo::app {

// An icon, a one-line title and a control at the trailing side.
class EditorRow : public QWidget {
    Q_OBJECT

public:
    EditorRow(const QString& title, const QString& systemImage, QWidget* content,
              QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

private:
    QLabel* titleLabel_;
    QWidget* content_;
};

} // namespace orvo::app
