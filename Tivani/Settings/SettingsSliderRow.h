#pragma once

#include "Tivani/Settings/RxSetting.h"
#include "Tivani/Settings/SettingsSliderRange.h"

#include "OrvoKit/Settings/OrvoRowWithControl.h"

#include <variant>

class QLabel;
class QSlider;

namespace orvo::app {

// A settings row with a slider between a mark for the low end and one for the high end. The
// slider stops only at the range's positions, yet shows a stored value that lies between two
// at its own place; the first move snaps it. The setting changes while the slider moves.
class SettingsSliderRow : public kit::OrvoRowWithControl {
    Q_OBJECT
public:
    using Setting = std::variant<RxSetting<double>*, RxSetting<int>*>;

    // `low` and `high` name symbols ("textformat.size.smaller").
    SettingsSliderRow(const QString& title, SettingsSliderRange range, Setting setting,
                      const QString& low, const QString& high, QWidget* parent = nullptr);

    QSlider* slider() const { return slider_; }
    const SettingsSliderRange& range() const { return range_; }
    // What a user's move to a position does.
    void moveToTick(int tick);

    // Slider units per position: fine enough to show a value between two positions.
    static constexpr int unitsPerTick = 60;

protected:
    void changeEvent(QEvent* event) override;

private:
    double settingValue() const;
    void showSettingValue();
    void paintMarks();

    SettingsSliderRange range_;
    Setting setting_;
    QString lowName_;
    QString highName_;
    QLabel* low_;
    QSlider* slider_;
    QLabel* high_;
};

} // namespace orvo::app
