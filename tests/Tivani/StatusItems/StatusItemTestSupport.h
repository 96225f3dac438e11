#pragma once

#include "Tivani/Dates/ObservableDateProviding.h"

#include "platform/foundation/Calendar.h"
#include "platform/rx/Never.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"

#include <QDir>
#include <QImage>

#include <memory>

namespace orvo::test {

// A calendar fixed by the test and a clock that reads the virtual time of a test scheduler.
class SchedulerDateProvider final : public app::ObservableDateProviding {
public:
    SchedulerDateProvider(platform::Calendar calendar,
                          std::shared_ptr<platform::rx::TestScheduler> scheduler)
        : calendar_(std::move(calendar)), scheduler_(std::move(scheduler)) {}

    platform::Calendar calendar() const override { return calendar_; }
    platform::Date now() const override { return scheduler_->now(); }
    platform::rx::Observable<platform::Calendar> calendarUpdated() const override {
        return updates_.asObservable();
    }

    void setCalendar(platform::Calendar calendar) {
        calendar_ = std::move(calendar);
        updates_.onNext(calendar_);
    }

private:
    platform::Calendar calendar_;
    std::shared_ptr<platform::rx::TestScheduler> scheduler_;
    platform::rx::PublishSubject<platform::Calendar> updates_;
};

inline platform::Calendar usCalendar();

// The scheduler's clock, counting its readings: each is a wake-up of the item that reads it.
class CountingDates final : public app::ObservableDateProviding {
public:
    explicit CountingDates(std::shared_ptr<platform::rx::TestScheduler> scheduler)
        : scheduler_(std::move(scheduler)) {}

    platform::Calendar calendar() const override { return usCalendar(); }
    platform::Date now() const override {
        ++reads;
        return scheduler_->now();
    }
    platform::rx::Observable<platform::Calendar> calendarUpdated() const override {
        return platform::rx::never<platform::Calendar>();
    }

    mutable int reads = 0;

private:
    std::shared_ptr<platform::rx::TestScheduler> scheduler_;
};

inline platform::Calendar usCalendar() {
    return platform::Calendar(platform::Calendar::Identifier::gregorian,
                              platform::Locale(QStringLiteral("en_US")), platform::TimeZone::utc());
}

// Whether the image covers the point (in the image's points) with an opaque pixel.
inline bool covers(const QImage& image, double x, double y) {
    const double ratio = image.devicePixelRatio();
    const QPoint pixel(int(x * ratio), int(y * ratio));
    return image.rect().contains(pixel) && qAlpha(image.pixel(pixel)) > 128;
}

// Where the status items' tests write their pictures.
inline QDir statusItemsOutputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    if (path.isEmpty())
        path = QStringLiteral(ORVO_STATUS_ITEMS_TEST_OUTPUT_DIR);
    QDir directory(path + QStringLiteral("/StatusItems"));
    directory.mkpath(QStringLiteral("."));
    return directory;
}

} // namespace orvo::test
