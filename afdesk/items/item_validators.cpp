// The item checks that read the database, the server or the other tables.
// Each takes its facts, asks the pure rule of item_checks, and on a refusal
// shows the message, focuses the field and abandons the running operation,
// leaving the row in edit with what was typed.
#include "afdesk/items/item_entry_impl.h"
#include "afdesk/items/item_values.h"

#include "afdesk/core/model/af_datasets.h"

#include "host/data/errors.h"
#include "host/library/library_units.h"
#include "host/remote/check_result.h"
#include "host/remote/remote_connection.h"
#include "host/remote/remote_names.h"
#include "host/services/consiste.h"
#include "host/services/progress.h"
#include "host/services/session.h"
#include "platform/kit/db_edit.h"

namespace afdesk {

namespace {

using Impl = ItemEntry::Impl;

const QString kDate = QStringLiteral("DTPROGENTAF");
const QString kProductCode = QStringLiteral("CDARVPROD");

// A field of the view row `row` of a dataset, without moving its cursor.
host::Value rowValue(const host::Dataset& ds, int row, const char* field) {
    const host::Field* f = ds.findField(QString::fromLatin1(field));
    if (!f || row < 0) return {};
    return ds.valueAt(row, f->index());
}

bool dateFieldChanged(const host::Dataset& items) {
    const host::Field& f = items.field(kDate);
    return f.oldValue() != f.value();
}

}  // namespace

void Impl::vd_DataEntr(bool required) {
    host::Dataset& it = items();
    const std::optional<QDate> date = fieldDate(it, "DTPROGENTAF");
    DeliveryDateFacts facts;
    facts.date = date;
    facts.required = required;
    facts.inserting = itemInserting();
    facts.dateChanged = it.state() == host::DatasetState::Edit && dateFieldChanged(it);
    facts.afDate = fieldDate(header(), "DTAUTOFORN").value_or(QDate());
    const host::Dataset& params = w.generalParameters();
    const int row = params.active() ? paramGeralRow(params, QStringLiteral("PARASUPRI")) : -1;
    facts.anticipationDays = valueText(rowValue(params, row, "NRDIAANTENTRAF"));
    facts.anticipationBase = valueDate(rowValue(params, row, "DATA"));
    check(checkDeliveryDate(facts));
    if (!date) return;

    // The supplier's periodicity, asked once per date.
    const QString branch = headerText("CDFILDEST");
    const QString supplier = headerText("CDFORNECED");
    const QDate served = periodicity.servedDate(*date, [&](const QDate& asked) {
        const host::RemoteResult r = w.server().call(host::names::lancaAutoF::Carrega_PeriForn,
                                                     {branch, supplier, host::DateTime::fromDate(asked)});
        if (!r.ok()) throw host::UserError(r.error());
        return r.value().dateTime().date();
    });
    check(checkPeriodicity(*date, served));
}

void Impl::Vd_DataSugerida() {
    if (!itemEditing() || !supplierNeedsOneDate()) return;
    check(checkSuggestedDate(items().field(kDate).text().trimmed(), rememberedDate, true));
}

void Impl::vd_CDPRODUTO(bool required) {
    host::Dataset& product = products();
    try {
        QString tree = fieldText(product, "CDARVPROD");
        if (productEditing()) {
            const QVariantList data = tree.isEmpty() ? QVariantList() : host::Lib00210::Dados_Produto(tree);
            if (data.size() > host::DadosProduto::CDPRODUTO)
                product.field(QStringLiteral("CDPRODUTO")).setVariant(data.at(host::DadosProduto::CDPRODUTO));
        }
        if (tree.isEmpty()) {
            if (required) check(ItemRefusal{QStringLiteral("CDPRODUTO_Vazio"), itemMessage(QStringLiteral("CDPRODUTO_Vazio")), kProductCode});
            return;
        }
        const QString branch = headerText("CDFILDEST");
        if (productEditing()) {
            host::Tabvalid::ValidEx(nullptr, host::kPictProduto, tree);
            q.chooseProductQuery(w.generalSetting(QStringLiteral("IDCACHPRODFI")) == QLatin1String("S"));
            host::LookupQuery& p = q.qryProduto;
            if (p.sql(host::SqlDialect::Default).contains(QStringLiteral(":P_CDFILIAL")))
                p.setParam(QStringLiteral("P_CDFILIAL"), branch);
            p.setParam(QStringLiteral("P_CDPRODUTO"), tree);
            p.open();
            if (p.isEmpty()) {
                product.field(QStringLiteral("NMPRODUTO")).clear();
                product.field(QStringLiteral("SGUNIDADE")).clear();
                check(ItemRefusal{QStringLiteral("CDPRODUTO_N_EXISTE"), itemMessage(QStringLiteral("CDPRODUTO_N_EXISTE")), kProductCode});
            }
            host::Lib00210::Validacao_Produto(branch, tree, branchSetting("IDBLPRCOMEST"));
            for (const char* name : {"CDPRODUTO", "CDARVPROD", "NMPRODUTO", "SGUNIDADE"}) {
                const host::Value v = p.field(QString::fromLatin1(name)).value();
                product.field(QString::fromLatin1(name)).setValue(v);
                if (itemEditing()) items().field(QString::fromLatin1(name)).setValue(v);
            }
            tree = fieldText(product, "CDARVPROD");
        }
        const QString internal = fieldText(product, "CDPRODUTO");

        host::LookupQuery& fil = q.qryFilialOL;
        fil.close();
        fil.setParam(QStringLiteral("P_CDFILDEST"), branch);
        fil.open();
        const bool logistic = !fil.isEmpty() && fil.field(QStringLiteral("IDFUNCAOFILI")).asString().trimmed() == QLatin1String("O");
        const bool totalReceipt = w.totalReceiptRunning();
        const QString buyer = headerText("CDOPERADOR");
        if (!logistic) {
            host::LookupQuery& comp = q.qryProdComp;
            comp.close();
            comp.setParam(QStringLiteral("P_CDPRODUTO"), tree);
            comp.setParam(QStringLiteral("P_CDOPERADOR"), buyer);
            comp.open();
            if (comp.field(QStringLiteral("CONTA")).asFloat() == 0 && !totalReceipt)
                check(ItemRefusal{QStringLiteral("PROD_N_CAD_COMP"), itemMessage(QStringLiteral("PROD_N_CAD_COMP")), kProductCode});
        } else {
            QString answer;
            {
                const host::ProgressGuard busy(w.dialogParent(), host::kAviTransfer, QString());
                answer = host::resultText(w.server().call(host::names::lancaAutoF::GetVer_ProdComp, {buyer, internal}));
            }
            if (answer == QLatin1String("C"))
                check(ItemRefusal{QStringLiteral("PROD_N_CAD_COMP"), itemMessage(QStringLiteral("PROD_N_CAD_COMP")), kProductCode});
            if (answer == QLatin1String("R"))
                check(ItemRefusal{QStringLiteral("PROD_N_RELAC"), itemMessage(QStringLiteral("PROD_N_RELAC")), kProductCode});
        }

        host::LookupQuery& ncmp = q.qryProdNCmp;
        ncmp.close();
        ncmp.setParam(QStringLiteral("P_CDFILDEST"), branch);
        ncmp.setParam(QStringLiteral("P_CDPRODUTO"), tree);
        ncmp.open();
        if (ncmp.field(QStringLiteral("CONTA")).asFloat() > 0 && !totalReceipt)
            check(ItemRefusal{QStringLiteral("PROD_N_COMP_FILDEST"), itemMessage(QStringLiteral("PROD_N_COMP_FILDEST")), kProductCode});

        if (branchSetting("IDUTLPROCMPAF") == QLatin1String("S") && !logistic) {
            host::LookupQuery& est = q.qryProdEst;
            est.close();
            est.setParam(QStringLiteral("P_CDPRODUTO"), internal);
            est.open();
            if (!est.isEmpty()) check(ItemRefusal{QStringLiteral("Prod_Est"), itemMessage(QStringLiteral("Prod_Est")), kProductCode});
        }

        if (productGridFocused() && cdsProdExiste.active() && !internal.isEmpty()) {
            for (int row = 0; row < cdsProdExiste.recordCount(); ++row)
                if (valueText(rowValue(cdsProdExiste, row, "CDPRODUTO")) == internal)
                    check(ItemRefusal{QStringLiteral("prod_ja_existe"), itemMessage(QStringLiteral("prod_ja_existe")), kProductCode});
        }
    } catch (const host::Abort&) {
        throw;
    } catch (const host::UserError& e) {
        // The host's product services speak for themselves; the focus goes where the product is typed.
        if (productGridFocused()) focusProductCode();
        throw;
    }
}

void Impl::vd_CDMARCA(bool required) {
    if (!itemInserting()) return;
    host::Dataset& it = items();
    host::Field& brand = it.field(QStringLiteral("CDMARCA"));
    if (brand.isNull()) {
        if (required) check(ItemRefusal{QStringLiteral("CDMARCA_Vazia"), itemMessage(QStringLiteral("CDMARCA_Vazia")), QStringLiteral("CDMARCA")});
        return;
    }
    const QString code = host::Ajusta(brand.asString(), 5);
    brand.setAsString(code);
    q.qryVerMarca.close();
    q.qryVerMarca.setParam(QStringLiteral("P_CDMARCA"), code);
    q.qryVerMarca.open();
    if (q.qryVerMarca.field(QStringLiteral("CTMARCA")).asFloat() == 0)
        check(ItemRefusal{QStringLiteral("marca_ncad"), itemMessage(QStringLiteral("marca_ncad")), QStringLiteral("CDMARCA")});
    q.qryMarca.close();
    q.qryMarca.setParam(QStringLiteral("P_CDMARCA"), code);
    q.qryMarca.open();
    if (q.qryMarca.isEmpty()) {
        it.field(QStringLiteral("NMMARCA")).clear();
        check(ItemRefusal{QStringLiteral("CDMARCA_N_EXISTE"), itemMessage(QStringLiteral("CDMARCA_N_EXISTE")), QStringLiteral("CDMARCA")});
    }
    brand.setValue(q.qryMarca.field(QStringLiteral("CDMARCA")).value());
    it.field(QStringLiteral("NMMARCA")).setValue(q.qryMarca.field(QStringLiteral("NMMARCA")).value());
    check(checkBrandsDiffer(code, itemText("CDSEGMARCA"), QStringLiteral("CDMARCA")));
    if (itemText("CDPRODUTO").isEmpty() || !cdsVd_Produto_Marca.active()) return;
    const QVariantList key{it.field(kDate).asVariant(), code, itemText("CDPRODUTO")};
    if (cdsVd_Produto_Marca.locate(QStringLiteral("DTPROGENTAF;CDMARCA;CDPRODUTO"), key, {.caseInsensitive = true})) {
        it.field(QStringLiteral("NMMARCA")).clear();
        check(ItemRefusal{QStringLiteral("CDMARCA_CAD"), itemMessage(QStringLiteral("CDMARCA_CAD")), QStringLiteral("CDMARCA")});
    }
}

void Impl::vd_CDSEGMARCA() {
    host::Dataset& it = items();
    host::Field& second = it.field(QStringLiteral("CDSEGMARCA"));
    if (second.isNull() || w.totalReceiptRunning()) return;
    const QString code = host::Ajusta(second.asString(), 5);
    second.setAsString(code);
    const QString field = QStringLiteral("CDSEGMARCA");
    q.qryVerMarca.close();
    q.qryVerMarca.setParam(QStringLiteral("P_CDMARCA"), code);
    q.qryVerMarca.open();
    if (q.qryVerMarca.field(QStringLiteral("CTMARCA")).asFloat() == 0)
        check(ItemRefusal{QStringLiteral("marca_ncad"), itemMessage(QStringLiteral("marca_ncad")), field});
    q.qryMarca.close();
    q.qryMarca.setParam(QStringLiteral("P_CDMARCA"), code);
    q.qryMarca.open();
    if (q.qryMarca.isEmpty())
        check(ItemRefusal{QStringLiteral("CDMARCA_N_EXISTE"), itemMessage(QStringLiteral("CDMARCA_N_EXISTE")), field});
    second.setValue(q.qryMarca.field(QStringLiteral("CDMARCA")).value());
    it.field(QStringLiteral("NMSEGMARCA")).setValue(q.qryMarca.field(QStringLiteral("NMMARCA")).value());
    check(checkBrandsDiffer(itemText("CDMARCA"), code, field));
    if (itemText("CDPRODUTO").isEmpty() || itemText("CDMARCA").isEmpty() || !cdsVd_Produto_Marca.active()) return;
    const QVariantList key{it.field(kDate).asVariant(), code, itemText("CDPRODUTO")};
    if (cdsVd_Produto_Marca.locate(QStringLiteral("DTPROGENTAF;CDMARCA;CDPRODUTO"), key, {.caseInsensitive = true}))
        check(ItemRefusal{QStringLiteral("CDSEGMARCA_CAD"), itemMessage(QStringLiteral("CDSEGMARCA_CAD")), field});
}

void Impl::vd_Quantidade_Item(bool required) {
    check(checkQuantity(fieldNumber(items(), "QTPROGENTAF"), fieldNumber(items(), "QTEFETENTRAF"), required));
}

void Impl::vd_PrecoUnit() { check(checkUnitPrice(fieldNumber(items(), "VRPREUNIAF"))); }

void Impl::vd_Percentual_Desc(bool required) {
    const ItemCheck result = checkPercentage(fieldNumber(items(), "VRPERDESAF"), PercentField::ItemDiscount, required,
                                             w.totalReceiptRunning());
    if (!result) return;
    // The discount's cell shows its value again, not the text that was refused.
    if (kit::MaskedLineEdit* editor = itemGrid().cellEditor();
        editor && itemGrid().selectedField() && itemGrid().selectedField()->name() == QLatin1String("VRPERDESAF"))
        editor->setText(items().field(QStringLiteral("VRPERDESAF")).text());
    refuse(*result);
}

void Impl::vd_Quant_Entr() {
    const ItemCheck result = checkDeliveredQuantity(fieldNumber(items(), "QTEFETENTRAF"), fieldNumber(items(), "QTPROGENTAF"));
    if (!result) return;
    host::MensErro(result->message, false);
    if (dbeQTEFETENTRAF && dbeQTEFETENTRAF->isEnabled()) {
        w.setActiveInnerTab(ProdutosTab::EntregaBaixa);
        dbeQTEFETENTRAF->setFocus(Qt::OtherFocusReason);
    }
    throw host::Abort();
}

void Impl::VdLimiteDiasAlteraAF() {
    const host::Dataset& params = w.generalParameters();
    const int row = params.active() ? paramGeralRow(params, QStringLiteral("PARASUPRI")) : -1;
    // The date as the item had it before this edit; a row never posted has none to protect.
    const host::Field& date = items().field(kDate);
    const host::Value old = items().editing() ? date.oldValue() : date.value();
    check(checkAlterationDaysLimit(valueText(rowValue(params, row, "PARAM")), valueDate(rowValue(params, row, "DATA")),
                                   valueDate(old)));
}

}  // namespace afdesk
