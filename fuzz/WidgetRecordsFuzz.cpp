// The widgets file can be written by any program of the user's: no bytes may crash the
// reader, and whatever it accepts must respect its limits and read back the same after it is
// written again.
//
// Input: the file's bytes.
#include "widget/WidgetRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::widget;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 2 * WidgetRecords::maxFileSize)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<std::vector<WidgetRecord>> records = WidgetRecords::decode(bytes);
    if (!records)
        return 0;
    if (bytes.size() > WidgetRecords::maxFileSize || records->size() > WidgetRecords::maxWidgets)
        std::abort();
    for (const WidgetRecord& record : *records) {
        if (record.id.isEmpty() || record.family == WidgetFamily::extraLarge)
            std::abort();
    }
    const std::optional<std::vector<WidgetRecord>> again =
        WidgetRecords::decode(WidgetRecords::encode(*records));
    if (!again || *again != *records)
        std::abort();
    return 0;
}
