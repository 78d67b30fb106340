// The item grid: how its cells are drawn, which keys it discards, what
// entering and leaving a column does (the checks, the discount arithmetic, the
// price lock), its lookup buttons and the reason box, and the rules applied as
// the item cursor moves.
#include "afdesk/items/item_entry_impl.h"
#include "afdesk/items/item_domains.h"
#include "afdesk/items/item_values.h"

#include "host/data/errors.h"
#include "host/data/text_format.h"
#include "host/remote/check_result.h"
#include "host/remote/remote_connection.h"
#include "host/remote/remote_names.h"
#include "host/services/dialog_service.h"
#include "host/services/progress.h"
#include "platform/kit/guard.h"
#include "platform/kit/list_lookups.h"
#include "platform/kit/db_edit.h"
#include "platform/kit/db_memo.h"
#include "platform/kit/masked_line_edit.h"

#include <QtGui/QKeyEvent>

namespace afdesk {

namespace {

using Impl = ItemEntry::Impl;
using host::DatasetState;

struct ColumnName {
    const char* field;
    ItemColumn column;
};
constexpr ColumnName kColumns[] = {
    {"DTPROGENTAF", ItemColumn::Date},          {"CDMARCA", ItemColumn::Brand},
    {"QTPROGENTAF", ItemColumn::Quantity},      {"VRPREUNIAF", ItemColumn::Price},
    {"VRPERDESAF", ItemColumn::Discount},       {"VRDESCITMAF", ItemColumn::DiscountValue},
    {"CDSEGMARCA", ItemColumn::SecondBrand},    {"IDMOTPRESCAF", ItemColumn::Reason},
    {"IDTPLANITEAF", ItemColumn::LaunchType},
};

void setButton(kit::DBGrid& grid, const char* field, bool on) {
    const int column = grid.columnOf(QString::fromLatin1(field));
    if (column >= 0) grid.setColumnButton(column, on);
}

// A number as the grid shows it in that column; empty stays empty.
QString numberText(const host::Value& v, const char* pattern) {
    const std::optional<double> n = valueNumber(v);
    return n ? host::formatFloat(*n, QString::fromLatin1(pattern)) : QString();
}

}  // namespace

ItemColumn Impl::columnAt(int column) {
    const host::Field* f = itemGrid().columnField(column);
    if (!f) return ItemColumn::Other;
    for (const ColumnName& c : kColumns)
        if (f->name() == QLatin1String(c.field)) return c.column;
    return ItemColumn::Other;
}

ItemColumn Impl::currentColumn() { return columnAt(itemGrid().currentColumn()); }

void Impl::bindItemGrid() {
    kit::DBGrid& grid = itemGrid();
    grid.onDrawColumnCell = [this](kit::GridCell& cell) { drawItemCell(cell); };
    grid.onKeyDown = [this](QKeyEvent* e) { return itemKeyDown(e); };
    grid.onColEnter = [this] { itemColumnEnter(); };
    grid.onColExit = [this] {
        itemGrid().commitEditor();
        itemColumnExit(currentColumn());
    };
    grid.onEnter = [this] {
        w.updateTools();
        if (items().active() && items().state() == DatasetState::Edit && items().modified()) items().post();
        kit::DBGrid& g = itemGrid();
        const bool reasoned = isReasonedItem(itemText("IDMOTPRESCAF"));
        if (currentColumn() == ItemColumn::Reason && itemText("IDMOTPRESCAF") != QLatin1String("0000000000"))
            setButton(g, "IDMOTPRESCAF", true);
        if (reasoned && (currentColumn() == ItemColumn::Brand || currentColumn() == ItemColumn::Price)) {
            setButton(g, "CDMARCA", false);
            setButton(g, "VRPREUNIAF", false);
        }
    };
    grid.onExit = [this] {
        if (itemEditing()) {
            itemGrid().commitEditor();
            items().post();
        }
    };
    grid.onEditButtonClick = [this](int column) {
        const ItemColumn which = columnAt(column);
        w.withoutMessageFilter([&] {
            switch (which) {
            case ItemColumn::Brand: brandLookup(false); break;
            case ItemColumn::SecondBrand: brandLookup(true); break;
            case ItemColumn::Reason: reasonBox(); break;
            default: break;  // the price's lookups come with the best-price search
            }
        });
    };
}

void Impl::drawItemCell(kit::GridCell& cell) {
    if (!cell.field) return;
    const QString name = cell.field->name();
    cell.text = cell.text.trimmed();
    const bool typing = cell.selected && itemEditing() && itemGrid().editorMode() && cell.row == items().currentViewRow();
    if (name == QLatin1String("CDMARCA") && !typing) cell.text = cell.asString(QStringLiteral("NMMARCA")).trimmed();
    else if (name == QLatin1String("CDSEGMARCA") && !typing)
        cell.text = cell.asString(QStringLiteral("NMSEGMARCA")).trimmed();
    else if (name == QLatin1String("QTPROGENTAF") || name == QLatin1String("QTVOLUITEMAF"))
        cell.text = numberText(cell.value(name), "###,##0.000");
    else if (name == QLatin1String("VRPREUNIAF") || name == QLatin1String("TOTAL") || name == QLatin1String("VRDESCITMAF"))
        cell.text = numberText(cell.value(name), "####,##0.00000");
    else if (name == QLatin1String("VRPERDESAF"))
        cell.text = numberText(cell.value(name), "#0.00 %");
    else if (name == QLatin1String("IDBAIXITMAF") || name == QLatin1String("IDBAIXITAFS"))
        cell.text = baixaItemDomain().textOf(cell.asString(name).trimmed());
    else if (name == QLatin1String("IDTPLANITEAF"))
        cell.text = tipoLancItemDomain().textOf(cell.asString(name).trimmed());
    else if (name == QLatin1String("IDBAIXITMFUTURA")) {
        const QString code = cell.asString(name).trimmed();
        cell.text = code == QLatin1String("X") ? code : baixaFuturaDomain().textOf(code);
    } else if (name == QLatin1String("IDMOTPRESCAF"))
        cell.text.clear();
}

void Impl::itemColumnEnter() {
    kit::DBGrid& grid = itemGrid();
    const ItemColumn column = currentColumn();
    const ItemRowFacts f = rowFacts();
    if (!itemEditing()) {
        setButton(grid, "CDMARCA", false);
        const bool open = itemOpenForEditing(f);
        setButton(grid, "CDSEGMARCA", open);
        setButton(grid, "VRPREUNIAF", open);
    } else {
        grid.setEditorMode(!automaticAfLocks(f, column));
    }
    if (column == ItemColumn::Reason) setButton(grid, "IDMOTPRESCAF", true);
    if (f.reasoned && (column == ItemColumn::Brand || column == ItemColumn::Price)) {
        setButton(grid, "CDMARCA", false);
        setButton(grid, "VRPREUNIAF", false);
    }
}

void Impl::itemColumnExit(ItemColumn column) {
    priceUnlock.clear();
    if (!itemEditing()) {
        applyPriceLock();
        return;
    }
    host::Dataset& it = items();
    if (column == ItemColumn::Date || column == ItemColumn::Brand) bestPriceOnColumnExit(column);
    switch (column) {
    case ItemColumn::Brand:
        vd_CDMARCA(false);
        if (it.field(QStringLiteral("CDMARCA")).isNull()) it.field(QStringLiteral("NMMARCA")).clear();
        break;
    case ItemColumn::Quantity: vd_Quantidade_Item(false); break;
    case ItemColumn::Discount: vd_Percentual_Desc(false); break;
    case ItemColumn::SecondBrand: vd_CDSEGMARCA(); break;
    default: break;
    }
    // The discount's percentage and value follow each other, unrounded.
    const double gross = fieldNumber(it, "QTPROGENTAF").value_or(0) * fieldNumber(it, "VRPREUNIAF").value_or(0);
    if (column == ItemColumn::Quantity || column == ItemColumn::Price || column == ItemColumn::Discount) {
        host::Field& value = it.field(QStringLiteral("VRDESCITMAF"));
        const std::optional<double> percent = fieldNumber(it, "VRPERDESAF");
        const bool derive = percent && *percent != 0 && !it.field(QStringLiteral("VRPERDESAF")).text().trimmed().isEmpty() && gross != 0;
        value.setText(value.formatValue(host::Value(derive ? discountValue(percent, gross) : 0.0), false));
    } else if (column == ItemColumn::DiscountValue) {
        const std::optional<double> amount = fieldNumber(it, "VRDESCITMAF");
        const bool derive = amount && *amount != 0 && !it.field(QStringLiteral("VRDESCITMAF")).text().trimmed().isEmpty() && gross != 0;
        it.field(QStringLiteral("VRPERDESAF")).setAsFloat(derive ? discountPercent(amount, gross) : 0.0);
    }
    if (column == ItemColumn::Date && it.state() == DatasetState::Edit) {
        const host::Field& date = it.field(QStringLiteral("DTPROGENTAF"));
        check(checkDateNotBeforeToday(date.oldValue() != date.value(), valueDate(date.value()), branchToday()));
    }
    applyPriceLock();
}

void Impl::applyPriceLock() {
    if (items().active()) applyPriceLock(rowFacts());
}

void Impl::applyPriceLock(const ItemRowFacts& f) {
    kit::DBGrid& grid = itemGrid();
    const int price = grid.columnOf(QStringLiteral("VRPREUNIAF"));
    if (price >= 0) grid.setColumnReadOnly(price, priceLocked(f));
}

bool Impl::itemKeyDown(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (e->key() == Qt::Key_Delete && ctrl) return true;  // rows go only through "Excluir"
    const bool browsing = !itemEditing();
    if (alt && e->key() == Qt::Key_PageDown && browsing) {
        switch (w.activeInnerTab()) {
        case ProdutosTab::Imposto:
            if (auto* taxes = w.innerPage(ProdutosTab::Imposto)->findChild<kit::DBGrid*>()) taxes->setFocus(Qt::OtherFocusReason);
            break;
        case ProdutosTab::EntregaBaixa:
            if (dbeQTEFETENTRAF && dbeQTEFETENTRAF->isEnabled()) dbeQTEFETENTRAF->setFocus(Qt::OtherFocusReason);
            break;
        case ProdutosTab::Observacao: observationMemo().setFocus(Qt::OtherFocusReason); break;
        }
        return true;
    }
    if (alt && e->key() == Qt::Key_PageUp && browsing) {
        if (productGrid().isEnabled() && productGrid().isVisible()) productGrid().setFocus(Qt::OtherFocusReason);
        return true;
    }
    const bool arrow = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
    if (arrow && items().state() == DatasetState::Edit) {
        itemGrid().commitEditor();
        items().post();
        return false;
    }
    appendFlag = e->key() == Qt::Key_Down && itemInserting();

    GridKey key;
    const QString text = e->text();
    if (!text.isEmpty() && text.at(0).isPrint()) key.text = text.at(0);
    key.enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    key.listEmpty = !items().active() || items().isEmpty();
    key.editing = itemEditing();
    key.column = currentColumn();
    if (key.text.isNull() && !key.enter && !key.listEmpty) return false;  // moves and editing keys pass
    if (keyDiscarded(rowFacts(), key)) return true;
    if (key.column == ItemColumn::Quantity && !key.text.isNull()) itemGrid().setEditorMode(true);
    return false;
}

void Impl::brandLookup(bool second) {
    host::Dataset& it = items();
    kit::DataSource* source = nullptr;
    QString title;
    if (branchSetting("IDPROSEMMAR") != QLatin1String("S")) {
        {
            const host::ProgressGuard busy(w.dialogParent(), host::kAviTransfer, QString());
            const host::RemoteValue packet = host::CheckResultServ(
                w.server().call(host::names::lancaAutoF::GetPesqMarca, {itemText("CDARVPROD")}), true, 0);
            cdsPesqMarca.setData(packet.packetBytes());
        }
        source = &dtsPesqMarca;
        title = itemMessage(QStringLiteral("MARCA")) + QLatin1Char('|') + itemMessage(QStringLiteral("N_marcCadProd"));
    } else {
        q.qryPesqMarcTodas.close();
        q.qryPesqMarcTodas.open();
        source = &dtsPesqMarcTodas;
        title = itemMessage(QStringLiteral("MARCA")) + QLatin1Char('|') + itemMessage(QStringLiteral("Marca_N_Existe"));
    }
    if (!kit::Pesquisar(*source, title)) return;
    const host::Dataset& chosen = *source->dataset();
    const host::Value code = chosen.field(QStringLiteral("CDMARCA")).value();
    const host::Value name = chosen.field(QStringLiteral("NMMARCA")).value();
    if (it.state() == DatasetState::Browse) w.dataSource(AfPart::Items).edit();
    it.field(second ? QStringLiteral("CDSEGMARCA") : QStringLiteral("CDMARCA")).setValue(code);
    it.field(second ? QStringLiteral("NMSEGMARCA") : QStringLiteral("NMMARCA")).setValue(name);
}

void Impl::reasonBox() {
    const QString text = reasonBoxText(itemText("IDMOTPRESCAF"), itemText("IDTIPOLANITM"), itemText("NRCOTPREITAF"),
                                       itemText("NRLISTAITAF"));
    host::dialogs().showMessage(host::MessageKind::Information, text, w.dialogParent());
}

void Impl::applyScrollRules() {
    if (!onProdutosTab()) return;
    filterTaxesToItem();
    kit::DBGrid& grid = itemGrid();
    const ItemRowFacts f = rowFacts();
    const ColumnButtons buttons = scrollButtons(f, itemInserting());
    setButton(grid, "CDMARCA", buttons.brand);
    setButton(grid, "CDSEGMARCA", buttons.secondBrand);
    setButton(grid, "VRPREUNIAF", buttons.price);
    setButton(productGrid(), "CDARVPROD", false);
    applyPriceLock(f);
}

}  // namespace afdesk
