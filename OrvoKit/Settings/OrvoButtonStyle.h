#pragma once

#include <QProxyStyle>

namespace orvo::kit {

enum class OrvoControlSize { mini, small, regular, large };

// The kit's one look for push buttons: a capsule in the desktop's accent with white text,
// or, for small and mini buttons, a grey capsule with the primary text colour. Disabled
// buttons fade to 0.4, pressed ones to 0.75; there is no hover look.
class OrvoButtonStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Gives every push button in the tree (the root included) this look, except those
    // marked with `setPlain`.
    static void applyTo(QWidget* root);
    static bool isStyled(const QWidget* widget);

    static void setControlSize(QWidget* button, OrvoControlSize size);
    static OrvoControlSize controlSize(const QWidget* button);
    static bool isNeutral(OrvoControlSize size);
    // Keeps a button out of `applyTo`, for buttons that draw themselves.
    static void setPlain(QWidget* button);

    // The opacity a button is drawn at.
    static double opacity(bool enabled, bool pressed);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;

private:
    OrvoButtonStyle();
    static OrvoButtonStyle& shared();
};

} // namespace orvo::kit
