// JSON from outside (web service responses, the shared snapshot) must never crash the strict
// readers: every malformed or mistyped input ends in a JsonError, nothing else.
#include "platform/foundation/Json.h"

#include <cstddef>
#include <cstdint>

using namespace orvo::platform;

namespace {

// Only JsonError is caught, which is the whole check: an exception of another type escapes to the
// fuzzer and ends the run as a crash.
template <typename T> void readEither(const QJsonObject& object, const QString& key) {
    try {
        (void)json::requiredMember<T>(object, key);
    } catch (const JsonError&) {
    }
    // A try of its own, so that a throw from the required read does not skip the optional one.
    try {
        (void)json::optionalMember<T>(object, key);
    } catch (const JsonError&) {
    }
}

// Twelve types, each read two ways: 24 reads for one key, mostly of a type the value does not
// have.
void readEveryWay(const QJsonObject& object, const QString& key) {
    readEither<QString>(object, key);
    readEither<bool>(object, key);
    readEither<int>(object, key);
    readEither<qint64>(object, key);
    readEither<std::uint32_t>(object, key);
    readEither<double>(object, key);
    readEither<QJsonObject>(object, key);
    readEither<QJsonArray>(object, key);
    readEither<std::vector<QString>>(object, key);
    readEither<std::vector<int>>(object, key);
    readEither<std::vector<std::vector<double>>>(object, key);
    readEither<std::vector<QJsonObject>>(object, key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QJsonObject object;
    try {
        object = json::parseObject(bytes, 64 * 1024);
    } catch (const JsonError&) {
        return 0;
    }
    // Read before the loop, so that even {} reaches the readers.
    readEveryWay(object, QStringLiteral("missing"));
    int visited = 0;
    // The cap counts top-level members only: of 40, 32 are read, while an inner object has its
    // keys read without a cap.
    for (auto member = object.constBegin(); member != object.constEnd() && visited < 32;
         ++member, ++visited) {
        readEveryWay(object, member.key());
        // One level down only: in {"a":{"b":{"c":1}}} the keys a and b are read, c is not.
        if (member.value().isObject()) {
            const QJsonObject inner = member.value().toObject();
            for (const QString& key : inner.keys())
                readEveryWay(inner, key);
        }
    }
    return 0;
}
