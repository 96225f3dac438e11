/*
 * Builds a label that upper-cases its text once, by the current locale, and shows it small,
 * semi-bold and faded.
 */
#include "Tivani/Agenda/SectionTitle.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/TextCase.h"

namespace orvo::app {

SectionTitle::SectionTitle(const QString& text, QWidget* parent)
    : QLabel(platform::uppercased(text, platform::Locale::current()), parent) {
    // Without this, QLabel would guess the format and could render markup in a name instead of
    // showing it.
    setTextFormat(Qt::PlainText);
    QFont small = font();
    small.setPixelSize(10);
    small.setWeight(QFont::DemiBold);
    setFont(small);
    QPalette colors = palette();
    QColor secondary = colors.color(QPalette::WindowText);
    secondary.setAlphaF(0.55F);
    colors.setColor(QPalette::WindowText, secondary);
    setPalette(colors);
}

} // namespace orvo::app
