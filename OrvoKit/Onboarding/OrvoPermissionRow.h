#pragma once

#include "OrvoKit/Texts/OrvoLanguage.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace orvo::kit {

class OrvoCapsuleButton;

// One permission the introduction asks for: a green check or red exclamation badge, a
// title and a one-line detail, and a button to set it up that dims once it is granted.
class OrvoPermissionRow : public QWidget {
    Q_OBJECT
public:
    OrvoPermissionRow(const QString& title, const QString& detail, bool granted,
                      OrvoLanguage language, std::function<void()> grant,
                      QWidget* parent = nullptr);

    bool isGranted() const { return granted_; }
    void setGranted(bool granted);

    OrvoCapsuleButton* grantButton() const { return button_; }
    QLabel* detailLabel() const { return detail_; }
    // What assistive technology reads as the row's value: the granted text, or nothing.
    QString accessibilityValue() const;

    static constexpr int rowHeight = 44;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitDetail();

    QString detailText_;
    bool granted_;
    OrvoLanguage language_;
    QWidget* badge_;
    QLabel* detail_;
    OrvoCapsuleButton* button_;
};

} // namespace orvo::kit
