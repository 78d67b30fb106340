#pragma once
// Reading dataset fields as the item checks take them: trimmed texts, dates
// and numbers that may be absent.
#include "host/data/dataset.h"

#include <QtCore/QDate>
#include <optional>

namespace afdesk {

QString valueText(const host::Value& v);
// The field's text, trimmed; empty for a closed dataset or a missing field.
QString fieldText(const host::Dataset& ds, const char* field);
std::optional<QDate> valueDate(const host::Value& v);
std::optional<QDate> fieldDate(const host::Dataset& ds, const char* field);
std::optional<double> valueNumber(const host::Value& v);
std::optional<double> fieldNumber(const host::Dataset& ds, const char* field);
host::Value dateValue(const QDate& date);

}  // namespace afdesk
