/*
 * Keeps a switch and a stored preference in step both ways: a flip writes the key, and a reported
 * change of that key sets the switch again.
 */
#include "OrvoKit/Mascot/OrvoOrvitoToggleRow.h"

#include "OrvoKit/Foundation/OrvoPreferences.h"
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"

namespace orvo::kit {

// The base class is built before the members, so the initial state is read through the parameters.
// The preferences are held by reference and must outlive the row.
OrvoOrvitoToggleRow::OrvoOrvitoToggleRow(OrvoPreferences& preferences, bool defaultVisible,
                                         QWidget* parent)
    : OrvoToggleRow(
          OrvoKitStrings::text(OrvoKitText::showOrvito, OrvoLanguageChoice::current()),
          OrvoKitStrings::text(OrvoKitText::showOrvitoDetail, OrvoLanguageChoice::current()),
          OrvoOrvitoPreference::isVisible(preferences, defaultVisible), parent),
      preferences_(preferences), defaultVisible_(defaultVisible) {
    connect(this, &OrvoToggleRow::toggled, this,
            [this](bool on) { preferences_.setValue(OrvoOrvitoPreference::defaultsKey(), on); });
    connect(&preferences_, &OrvoPreferences::changed, this, [this](const QString& key) {
        if (key == OrvoOrvitoPreference::defaultsKey())
            setOn(OrvoOrvitoPreference::isVisible(preferences_, defaultVisible_));
    });
}

} // namespace orvo::kit
