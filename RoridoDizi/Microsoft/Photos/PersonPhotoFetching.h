#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::core {

// A source of participants' photos, keyed by e-mail address.
class PersonPhotoFetching {
public:
    virtual ~PersonPhotoFetching() = default;

    // The photo's bytes as the source holds them; none when the person has no photo.
    virtual QCoro::Task<std::optional<QByteArray>> photo(QString email) = 0;
};

} // namespace orvo::core
