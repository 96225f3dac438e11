#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace orvo::app {

// The form's headline with an accessory (such as the calendar picker) at the trailing side.
class EditorHeader : public QWidget {
    Q_OBJECT

public:
    EditorHeader(const QString& title, QWidget* accessory, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;

private:
    QLabel* title_;
};

} // namespace orvo::app
