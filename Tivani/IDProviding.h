#pragma once

#include <QUuid>

namespace orvo::app {

// A source of fresh identities, so that list models can name their rows without calling the
// system directly.
template <typename ID>
class IDProviding {
public:
    virtual ~IDProviding() = default;
    virtual ID next() = 0;
};

class UUIDProvider final : public IDProviding<QUuid> {
public:
    QUuid next() override { return QUuid::createUuid(); }
};

} // namespace orvo::app
