// The items' dataset events: what inserting, editing, posting, cancelling and
// deleting an item does, in the order the steps must run.
#include "afdesk/items/item_entry_impl.h"
#include "afdesk/items/item_values.h"

#include "afdesk/core/model/dataset_packets.h"

#include "host/data/errors.h"
#include "host/services/consiste.h"
#include "host/services/dialog_service.h"
#include "host/services/messages.h"
#include "host/services/session.h"
#include "platform/kit/db_memo.h"

namespace afdesk {

namespace {

using Impl = ItemEntry::Impl;
using host::DatasetState;

const QString kDate = QStringLiteral("DTPROGENTAF");

ItemFigures figures(const host::Dataset& items, bool old) {
    auto v = [&](const char* name) {
        const host::Field& f = items.field(QString::fromLatin1(name));
        return old ? f.oldValue() : f.value();
    };
    ItemFigures out;
    out.date = valueDate(v("DTPROGENTAF"));
    out.quantity = valueNumber(v("QTPROGENTAF"));
    out.unitPrice = valueNumber(v("VRPREUNIAF"));
    out.discount = valueNumber(v("VRPERDESAF"));
    out.delivered = valueNumber(v("QTEFETENTRAF"));
    out.secondBrand = valueText(v("CDSEGMARCA"));
    return out;
}

bool changed(const host::Field& f) { return f.oldValue() != f.value(); }

// Reads a row of a dataset without moving its cursor.
host::Value valueAtRow(const host::Dataset& ds, int row, const char* field) {
    const host::Field* f = ds.findField(QString::fromLatin1(field));
    return f && row >= 0 && row < ds.recordCount() ? ds.valueAt(row, f->index()) : host::Value();
}

// Runs with the items' product filter off, and on again after.
template <typename Body>
void withAllItems(host::Dataset& items, Body&& body) {
    const bool wasFiltered = items.filtered();
    if (wasFiltered) items.setFiltered(false);
    try {
        body();
    } catch (...) {
        if (wasFiltered) items.setFiltered(true);
        throw;
    }
    if (wasFiltered) items.setFiltered(true);
}

}  // namespace

void Impl::bindItemEvents() {
    host::Dataset& it = items();
    it.beforeInsert.add([this](host::Dataset&) { itemBeforeInsert(); });
    it.afterInsert.add([this](host::Dataset&) { itemAfterInsert(); });
    it.beforeEdit.add([this](host::Dataset&) { itemBeforeEdit(); });
    it.afterEdit.add([this](host::Dataset&) {
        if (!itemsBusy()) refreshIncidenceCache();
    });
    it.beforePost.add([this](host::Dataset&) { itemBeforePost(); });
    it.afterPost.add([this](host::Dataset&) { itemAfterPost(); });
    it.afterCancel.add([this](host::Dataset&) { itemAfterCancel(); });
    it.beforeDelete.add([this](host::Dataset&) { itemBeforeDelete(); });
    it.afterDelete.add([this](host::Dataset&) { itemAfterDelete(); });
    // The rules as the cursor moves run on the data source's record change (item_entry.cpp).
}

// The host refreshes its copy of the destination branch's incidences once while the workspace is open.
void Impl::refreshIncidenceCache() {
    const QString branch = headerText("CDFILDEST").isEmpty() ? listText("CDFILDEST") : headerText("CDFILDEST");
    if (branch.isEmpty()) return;
    host::Dataset& fresh = w.controleFilial();
    if (!fresh.active()) fresh.createDataset();
    for (int row = 0; row < fresh.recordCount(); ++row)
        if (valueText(valueAtRow(fresh, row, "CDFILDEST")) == branch) return;
    host::session().AtualizaLocalCache({QStringLiteral("INCIDENCIA")}, {}, 0, branch);
    fresh.append();
    fresh.field(QStringLiteral("CDFILDEST")).setAsString(branch);
    fresh.post();
}

void Impl::itemBeforeInsert() {
    if (listText("IDITMSEPARADO") == QLatin1String("S")) throw host::Abort();
    if (items().changeCount() == 0) purchaseRequestAnswer = false;
    host::Dataset& l = list();
    if (l.active() && l.state() == DatasetState::Browse && !l.isEmpty()) l.edit();
    copyItemsInto(cdsVd_Produto_Marca);

    // The remembered date: the list row's for a one-date supplier, else the last item's.
    const bool oneDate = supplierNeedsOneDate();
    const host::Dataset& it = items();
    const int last = it.recordCount() - 1;
    QString lastDate;
    if (last >= 0) lastDate = it.field(kDate).formatValue(valueAtRow(it, last, "DTPROGENTAF"), false).trimmed();
    const QString listDate = list().active() && list().findField(kDate)
                                 ? list().field(kDate).text().trimmed()
                                 : QString();
    rememberedDate = rememberedDateBeforeInsert(listDate, oneDate, lastDate, rememberedDate);

    // With the automatic product change down, a new item starts as a new product.
    if (w.toolChecked(WorkspaceTool::MudAutProd) && !it.isEmpty()) {
        productGrid().setFocus(Qt::OtherFocusReason);
        products().append();
        focusProductCode();
        throw host::Abort();
    }
    refreshIncidenceCache();
}

void Impl::itemAfterInsert() {
    host::Dataset& it = items();
    const host::Dataset& p = products();
    if (p.active() && !p.isEmpty()) {
        it.field(QStringLiteral("CDPRODUTO")).setValue(p.field(QStringLiteral("CDPRODUTO")).value());
        it.field(QStringLiteral("CDARVPROD")).setValue(p.field(QStringLiteral("CDARVPROD")).value());
        it.field(QStringLiteral("NMPRODUTO")).setValue(p.field(QStringLiteral("NMPRODUTO")).value());
        it.field(QStringLiteral("SGUNIDADE")).setValue(p.field(QStringLiteral("SGUNIDADE")).value());
    }
    it.field(QStringLiteral("IDTPLANITEAF")).setAsString(QStringLiteral("M"));

    const std::optional<QDate> remembered =
        rememberedDate.isEmpty() ? std::nullopt : valueDate(it.field(kDate).convert(host::Value(rememberedDate)));
    const QDate date = defaultDeliveryDate(remembered, rememberedSecondDate, p.active() ? p.recordCount() : 0,
                                           fieldDate(header(), "DTAUTOFORN").value_or(QDate()),
                                           host::session().DataProc(host::session().FiliProc()));
    if (date.isValid()) it.field(kDate).setValue(dateValue(date));

    host::LookupQuery& forn = q.qryFornecedor;
    forn.close();
    forn.setParam(QStringLiteral("P_NRINSJURFORN"), headerText("NRINSJURFORN"));
    forn.setParam(QStringLiteral("P_IDTPIJURFORN"), headerText("IDTPIJURFORN"));
    forn.open();
    if (!forn.isEmpty()) {
        const std::optional<double> discount = supplierDiscount(forn.field(QStringLiteral("VRPEDESCFORN")).asString(),
                                                                forn.field(QStringLiteral("IDTPDESCFORN")).asString());
        if (discount) it.field(QStringLiteral("VRPERDESAF")).setAsFloat(*discount);
    }

    focusItemField(kDate);
    priceListCheckPending = false;
    refreshIncidenceCache();
}

void Impl::itemBeforeEdit() {
    if (!itemsBusy()) {
        host::Dataset& l = list();
        if (l.active() && l.state() == DatasetState::Browse && !l.isEmpty()) l.edit();
        copyItemsInto(cdsVd_Produto_Marca);
    }
    refreshIncidenceCache();
}

void Impl::itemBeforePost() {
    host::Dataset& it = items();
    if (itemsBusy()) {
        dateChanged = false;
        return;
    }
    const bool inserting = it.state() == DatasetState::Insert;
    const bool gridActive = itemGridFocused();
    // 1. The delivered quantity typed on its tab.
    if (!gridActive && w.activeInnerTab() == ProdutosTab::EntregaBaixa) vd_Quant_Entr();
    // 2. Names without their codes go.
    if (inserting && it.field(QStringLiteral("CDPRODUTO")).isNull()) {
        it.field(QStringLiteral("NMPRODUTO")).clear();
        it.field(QStringLiteral("SGUNIDADE")).clear();
    }
    if (it.field(QStringLiteral("CDMARCA")).isNull()) it.field(QStringLiteral("NMMARCA")).clear();
    // 3-4. The field checks, by where the user is.
    if (gridActive || memoFocused()) {
        vd_DataEntr(true);
        vd_CDPRODUTO(true);  // the product row's, checked again for this buyer and branch
        vd_CDMARCA(true);
        vd_Quantidade_Item(true);
        vd_PrecoUnit();
        vd_Percentual_Desc(false);
        vd_CDSEGMARCA();
        for (const char* key : {"CDFILDEST", "CDFILLANC", "NRAUTOFORN"})
            it.field(QString::fromLatin1(key)).setValue(header().field(QString::fromLatin1(key)).value());
        Vd_Justificativa();
    } else if (productGridFocused()) {
        for (const char* key : {"CDFILDEST", "CDFILLANC", "NRAUTOFORN"})
            it.field(QString::fromLatin1(key)).setValue(header().field(QString::fromLatin1(key)).value());
        vd_CDMARCA(true);
        vd_Quantidade_Item(true);
        vd_PrecoUnit();
    }
    // 5. The column being left has its say.
    if (onProdutosTab()) itemColumnExit(currentColumn());
    // 6. A new or changed item marks the AF for closing again.
    if (inserting) {
        w.setCloseMarker(true);
    } else if (itemChanged(figures(it, true), figures(it, false))) {
        w.setCloseMarker(true);
        VdLimiteDiasAlteraAF();
    }
    // 7. An empty observation is no observation.
    if (observationMemo().toPlainText().isEmpty()) it.field(QStringLiteral("TXOBSITMAF")).clear();
    // 8.
    dateChanged = inserting || changed(it.field(kDate));
    // 9. The discount's value of a new item.
    if (inserting) {
        const double gross = fieldNumber(it, "QTPROGENTAF").value_or(0) * fieldNumber(it, "VRPREUNIAF").value_or(0);
        host::Field& value = it.field(QStringLiteral("VRDESCITMAF"));
        value.setText(value.formatValue(host::Value(discountValue(fieldNumber(it, "VRPERDESAF"), gross)), false));
    }
    // 10. A changed quantity may update the purchase requests; a changed date may not go back.
    if (!inserting) {
        if (branchSetting("IDATUSOLILAF") == QLatin1String("S") && changed(it.field(QStringLiteral("QTPROGENTAF")))) {
            host::Dataset& approval = w.purchaseApproval();
            const QString parameter = fieldText(approval, "IDAPROVITMSOLGR");
            const QString key = purchaseRequestQuestionKey(parameter);
            purchaseRequestAnswer = host::dialogs().ask(host::MessageKind::Confirmation, itemMessage(key),
                                                        host::QuestionButtons::YesNo,
                                                        w.dialogParent()) == host::kYes;
        }
        check(checkDateNotBeforeToday(changed(it.field(kDate)), fieldDate(it, "DTPROGENTAF"), branchToday()));
    }
    // 11. A zero quantity deletes the item: with the permission, never the last one, and asked first.
    int productRows = products().active() ? products().recordCount() : 0;
    const ZeroQuantity zero = zeroQuantity(fieldNumber(it, "QTPROGENTAF"), w.standing().permissions.EXAF,
                                           it.recordCount(), productRows);
    check(zeroQuantityRefusal(zero));
    if (zero == ZeroQuantity::AskFirst &&
        host::dialogs().ask(host::MessageKind::Warning, itemMessage(QStringLiteral("msgQtZero")),
                            host::QuestionButtons::YesNo, w.dialogParent()) != host::kYes)
        throw host::Abort();
    // 12. Altered by hand; an automatic EDI AF turns to "EDI".
    if (!inserting) {
        it.field(QStringLiteral("IDTIPOLANITM")).setAsString(QStringLiteral("M"));
        if (itemPostMakesAfEdi(listText("IDTPENVAFFOR"), headerText("IDBAIXAAF"), listText("IDTIPOLANCAF"),
                               w.receiptRunning())) {
            if (!header().editing()) w.dataSource(AfPart::Header).edit();
            header().field(QStringLiteral("IDBAIXAAF")).setAsString(QStringLiteral("7"));
        }
    }
    // 13. The alteration goes to the AF's movement log.
    if (w.isTabVisible(WorkspaceTab::Justificativa) && !listText("NRAUTOFORN").isEmpty()) GravaMovOpAF();
    // 14. Empty texts are stored as null by the dataset itself.
}

std::optional<QDate> Impl::branchToday() {
    const QString branch = headerText("CDFILDEST").isEmpty() ? listText("CDFILDEST") : headerText("CDFILDEST");
    const host::Dataset& branches = w.branches();
    const host::Field* key = branches.active() ? branches.findField(QStringLiteral("CDFILIAL")) : nullptr;
    const host::Field* today = branches.active() ? branches.findField(QStringLiteral("DTATUAL")) : nullptr;
    if (!key || !today) return std::nullopt;
    for (int row = 0; row < branches.recordCount(); ++row)
        if (valueText(branches.valueAt(row, key->index())) == branch) return valueDate(branches.valueAt(row, today->index()));
    return std::nullopt;
}

void Impl::itemAfterPost() {
    host::Dataset& it = items();
    filterTaxesToItem();
    if (dateChanged) IncideProd_AF();
    if (!itemsBusy()) {
        Baixa_AF();
        if (w.standing().logisticBranches) Baixa_AF_Saida();
    }
    if (!dateChanged) return;

    const QString product = fieldText(it, "CDPRODUTO");
    const QVariant date = it.field(kDate).asVariant();
    const QString brand = fieldText(it, "CDMARCA");
    const QString dateText = it.field(kDate).text().trimmed();
    if (appendFlag) {
        it.next();
        appendFlag = !it.eof() && fieldText(it, "CDPRODUTO") == product && it.field(kDate).asVariant() == date &&
                     fieldText(it, "CDMARCA") == brand;
    }
    if (!product.isEmpty()) locatePostedItem(product, date, brand);
    if (appendFlag) it.last();

    loadChargesIfNeeded();
    addChargeDates();
    Corrige_Encargo(dateText);
}

void Impl::locatePostedItem(const QString& product, const QVariant& date, const QString& brand) {
    items().locate(QStringLiteral("CDPRODUTO;DTPROGENTAF;CDMARCA"), {product, date, brand}, {.caseInsensitive = true});
}

void Impl::itemAfterCancel() {
    filterTaxesToItem();
    priceListCheckPending = false;
}

void Impl::itemBeforeDelete() {
    host::Dataset& it = items();
    w.setCloseMarker(true);
    VdLimiteDiasAlteraAF();
    host::Dataset& tx = taxes();
    if (!tx.active()) w.loadPart(AfPart::Taxes, QStringLiteral("Get_ImpAf"));
    // Its taxes go with it.
    const QVariantList key{fieldText(it, "CDPRODUTO"), fieldText(it, "CDMARCA"), it.field(kDate).asVariant()};
    if (tx.active()) {
        tx.disableControls();
        const bool wasFiltered = tx.filtered();
        try {
            tx.setFiltered(false);
            const BulkScope quiet(tx);
            while (tx.locate(QStringLiteral("CDPRODUTO;CDMARCA;DTPROGENTAF"), key, {.caseInsensitive = true}))
                tx.deleteRecord();
        } catch (...) {
            tx.setFiltered(wasFiltered);
            tx.enableControls();
            throw;
        }
        tx.setFiltered(wasFiltered);
        tx.enableControls();
    }
    if (w.partNeedsLoading(AfPart::ChargeDates) && w.dataset(AfPart::Charges).changeCount() == 0) {
        w.loadPart(AfPart::ChargeDates, QStringLiteral("Get_Encargo"));
        w.loadPart(AfPart::Charges, QStringLiteral("Get_Encargo"));
    }
    keepDeletedItemForLog();
}

void Impl::itemAfterDelete() {
    host::Dataset& l = list();
    if (l.active() && l.state() == DatasetState::Browse && !l.isEmpty()) l.edit();
    w.setCloseMarker(true);
    Baixa_AF();
    if (w.standing().logisticBranches) Baixa_AF_Saida();
    priceListCheckPending = false;
    dropUnusedChargeDates();
}

void Impl::filterTaxesToItem() {
    host::Dataset& tx = taxes();
    if (!tx.active()) return;
    host::Dataset& it = items();
    QString filter;
    if (!it.active() || it.isEmpty()) {
        filter = QStringLiteral("[CDPRODUTO]= NULL");
    } else {
        const QString date = it.field(kDate).isNull() ? QStringLiteral("NULL")
                                                      : QLatin1Char('\'') + it.field(kDate).text().trimmed() + QLatin1Char('\'');
        filter = QStringLiteral("[CDPRODUTO]= '") + fieldText(it, "CDPRODUTO") + QStringLiteral("' and [CDMARCA]= '") +
                 fieldText(it, "CDMARCA") + QStringLiteral("' and [DTPROGENTAF]= ") + date;
    }
    if (tx.filter() != filter) tx.setFilter(filter);
    if (!tx.filtered()) tx.setFiltered(true);
}

void Impl::loadChargesIfNeeded() {
    if (w.dataset(AfPart::ChargeDates).active()) return;
    // A new AF's key finds nothing on the server: its tables come back empty, with their fields.
    w.loadPart(AfPart::ChargeDates, QStringLiteral("Get_Encargo"));
    w.loadPart(AfPart::Charges, QStringLiteral("Get_Encargo"));
}

// Every delivery date of the shown items has its row among the charge dates.
void Impl::addChargeDates() {
    host::Dataset& dates = w.dataset(AfPart::ChargeDates);
    if (!dates.active() || dates.fieldCount() == 0) return;
    host::Dataset& it = items();
    const QVariant keep = it.field(kDate).asVariant();
    it.disableControls();
    const int saved = dates.tag();
    dates.setTag(99);
    try {
        for (int row = 0; row < it.recordCount(); ++row) {
            const host::Value date = valueAtRow(it, row, "DTPROGENTAF");
            if (host::isNull(date)) continue;
            bool known = false;
            for (int d = 0; d < dates.recordCount() && !known; ++d) known = valueAtRow(dates, d, "DTPROGENTAF") == date;
            if (known) continue;
            dates.append();
            for (const char* key : {"CDFILDEST", "CDFILLANC", "NRAUTOFORN"})
                if (host::Field* f = dates.findField(QString::fromLatin1(key)))
                    f->setValue(header().field(QString::fromLatin1(key)).value());
            dates.field(kDate).setValue(date);
            dates.post();
        }
    } catch (...) {
        dates.setTag(saved);
        it.enableControls();
        throw;
    }
    dates.setTag(saved);
    it.enableControls();
}

// A date no item keeps any more carries no charges.
void Impl::dropUnusedChargeDates() {
    host::Dataset& dates = w.dataset(AfPart::ChargeDates);
    if (!dates.active() || dates.isEmpty()) return;
    host::Dataset& it = items();
    withAllItems(it, [&] {
        std::vector<host::Value> used;
        for (int row = 0; row < it.recordCount(); ++row) used.push_back(valueAtRow(it, row, "DTPROGENTAF"));
        int row = 0;
        while (!dates.isEmpty() && row < dates.recordCount()) {
            const host::Value date = valueAtRow(dates, row, "DTPROGENTAF");
            if (std::find(used.begin(), used.end(), date) != used.end()) {
                ++row;
                continue;
            }
            dates.setRecNo(row + 1);
            dates.deleteRecord();
        }
    });
}

// --- What the later areas fill in ---------------------------------------------------------
// Each is called from its step so those areas add their work without moving the steps.

void Impl::IncideProd_AF() {}                         // the item's taxes from the incidences
void Impl::Corrige_Encargo(const QString&) {}         // the charges follow the item's dates
void Impl::Baixa_AF() {}                              // the AF's receipt situation
void Impl::Baixa_AF_Saida() {}                        // the AF's exit-receipt situation
void Impl::Vd_Justificativa() {}                      // the alteration's justification
void Impl::Vd_ListaPreco() {}                         // the price list's validity
void Impl::bestPriceOnColumnExit(ItemColumn) {}       // the best price on leaving date or brand
void Impl::keepDeletedItemForLog() {}                 // the deleted item for the movement log

void Impl::GravaMovOpAF() {
    if (AlterationLog* log = w.alterationLog()) log->GravaMovOpAF();
}

}  // namespace afdesk
