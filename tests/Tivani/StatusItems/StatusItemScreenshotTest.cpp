// Draws the date item's faces on a light and a dark panel and writes them as PNG files for a
// person to look at.
#include "Tivani/StatusItems/StatusItemFace.h"
#include "Tivani/StatusItems/StatusItemTint.h"
#include "Tivani/StatusItems/StatusItemViewModel.h"

#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/Tivani/StatusItems/StatusItemTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::platform::Date;

namespace {

// Thursday 15 January 2026, 12:00 UTC, the same day as the text put into each face below.
const Date january15 = Date::fromSecondsSince1970(1'768'478'400);

// `text` colours the faces and `background` fills the sheet behind them. `name` goes into both the
// test's name and the file's name, so it must differ between panels.
struct Panel {
    const char* name;
    QColor background;
    QColor text;
};

class DateItemScreenshot : public ::testing::TestWithParam<Panel> {};

TEST_P(DateItemScreenshot, EveryIconStyleAndBackground) {
    const Panel panel = GetParam();
    orvo::test::FixedDateProvider dates(orvo::test::usCalendar(), january15);
    const double ratio = 2;
    std::vector<std::vector<QImage>> rows;
    for (const auto background : kAllStatusItemBackgroundStyles) {
        std::vector<QImage> row;
        for (const auto style : kAllStatusItemIconStyles) {
            for (const bool birthday : {false, true}) {
                // A new face for each cell, so that no text width measured for one cell carries
                // over to the next.
                StatusItemFace face(dates, {22, ratio});
                StatusItemFace::Input input;
                input.background = background;
                input.pieces.text = QStringLiteral("Thu 15 Jan");
                input.pieces.calendar = StatusItemIconsAndText::CalendarIcon{14.5, style};
                if (birthday)
                    input.pieces.birthday = StatusItemIconsAndText::BirthdayIcon{12.5};
                // The face is drawn as a mask and then coloured for the panel; its transparent
                // parts let the sheet's background through.
                row.push_back(StatusItemTint::painted(face.draw(input), panel.text));
            }
        }
        // One row for each background; within it each icon style takes two columns, first without
        // and then with the birthday icon.
        rows.push_back(row);
    }
    const int cellWidth = 170, cellHeight = 30;
    // The sheet's size is in pixels: a cell of 170 by 30 points takes 340 by 60 pixels at ratio 2.
    QImage sheet(QSize(cellWidth * int(rows.front().size()), cellHeight * int(rows.size())) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is made, so that the painter works in points and the cell positions
    // below need no scaling.
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(panel.background);
    QPainter painter(&sheet);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const QImage& face = rows[r][c];
            ASSERT_FALSE(face.isNull());
            // Each face starts 8 points into its cell and is centred in height: one 20 points high
            // would sit 5 below the cell's top.
            painter.drawImage(QPointF(double(c) * cellWidth + 8,
                                      double(r) * cellHeight +
                                          (cellHeight - face.deviceIndependentSize().height()) / 2),
                              face);
        }
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString path = orvo::test::statusItemsOutputDirectory().filePath(
        QStringLiteral("date-item-%1.png").arg(QString::fromLatin1(panel.name)));
    EXPECT_TRUE(sheet.save(path, "PNG")) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(StatusItems, DateItemScreenshot,
                         ::testing::Values(Panel{"light", QColor(0xF0, 0xF0, 0xF0), Qt::black},
                                           Panel{"dark", QColor(0x20, 0x20, 0x22), Qt::white}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
