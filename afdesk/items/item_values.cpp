#include "afdesk/items/item_values.h"

namespace afdesk {

QString valueText(const host::Value& v) {
    if (const auto* s = std::get_if<QString>(&v)) return s->trimmed();
    if (const auto* d = std::get_if<double>(&v)) return QString::number(*d);
    if (const auto* i = std::get_if<qint64>(&v)) return QString::number(*i);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? QStringLiteral("S") : QStringLiteral("N");
    if (const auto* dt = std::get_if<host::DateTime>(&v)) return dt->date().toString(QStringLiteral("dd/MM/yyyy"));
    return {};
}

QString fieldText(const host::Dataset& ds, const char* field) {
    if (!ds.active()) return {};
    const host::Field* f = ds.findField(QString::fromLatin1(field));
    return f ? f->asString().trimmed() : QString();
}

std::optional<QDate> valueDate(const host::Value& v) {
    if (const auto* dt = std::get_if<host::DateTime>(&v)) {
        const QDate d = dt->date();
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

std::optional<QDate> fieldDate(const host::Dataset& ds, const char* field) {
    if (!ds.active()) return std::nullopt;
    const host::Field* f = ds.findField(QString::fromLatin1(field));
    return f ? valueDate(f->value()) : std::nullopt;
}

std::optional<double> valueNumber(const host::Value& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<qint64>(&v)) return double(*i);
    return std::nullopt;
}

std::optional<double> fieldNumber(const host::Dataset& ds, const char* field) {
    if (!ds.active()) return std::nullopt;
    const host::Field* f = ds.findField(QString::fromLatin1(field));
    return f ? valueNumber(f->value()) : std::nullopt;
}

host::Value dateValue(const QDate& date) { return host::Value(host::DateTime::fromDate(date)); }

}  // namespace afdesk
