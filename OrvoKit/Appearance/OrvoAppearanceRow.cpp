/*
 * Builds a settings row around a picker and keeps picker, stored preference and application look
 * in step. A choice in the picker is stored and then applied. A change signalled for the
 * preference's key goes the other way: it sets the picker's selection from what is stored, without
 * applying the look.
 */
#include "OrvoKit/Appearance/OrvoAppearanceRow.h"

#include "OrvoKit/Appearance/OrvoAppearance.h"
#include "OrvoKit/Settings/OrvoPicker.h"
#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"

#include <QLabel>

namespace orvo::kit {

namespace {

// Runs while the row's base is still being constructed, so it works from its argument alone. The
// titles take the language current at that moment.
OrvoPicker* makePicker(const OrvoPreferences& preferences) {
    const OrvoLanguage language = OrvoLanguageChoice::current();
    std::vector<OrvoPickerOption> options;
    for (const OrvoAppearance appearance : allCases<OrvoAppearance>())
        options.push_back(
            {rawValue(appearance), OrvoAppearancePreference::title(appearance, language)});
    return new OrvoPicker(std::move(options),
                          rawValue(OrvoAppearancePreference::stored(preferences)));
}

} // namespace

// The row keeps a reference, so the preferences must outlive it.
OrvoAppearanceRow::OrvoAppearanceRow(OrvoPreferences& preferences, QWidget* parent)
    : OrvoRowWithControl(
          OrvoKitStrings::text(OrvoKitText::appearance, OrvoLanguageChoice::current()),
          std::nullopt, makePicker(preferences), parent),
      preferences_(preferences), picker_(static_cast<OrvoPicker*>(control())) {
    picker_->setAccessibleName(label()->titleLabel()->text());
    connect(picker_, &OrvoPicker::chosen, this, [this](const QVariant& value) {
        // A value that names no appearance becomes the fallback, which is then stored and applied
        // like a real choice.
        const OrvoAppearance appearance =
            fromRaw<OrvoAppearance>(value.toString()).value_or(OrvoAppearancePreference::fallback);
        OrvoAppearancePreference::store(appearance, preferences_);
        OrvoAppearancePreference::apply(appearance);
    });
    connect(&preferences_, &OrvoPreferences::changed, this, [this](const QString& key) {
        if (key == OrvoAppearancePreference::defaultsKey())
            picker_->setSelection(rawValue(OrvoAppearancePreference::stored(preferences_)));
    });
}

} // namespace orvo::kit
