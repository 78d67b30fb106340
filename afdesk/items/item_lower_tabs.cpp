// "Entrega / Baixa Manual" under the item grid: the delivered quantity (typed
// for a manual receipt), what is still to be delivered, the last delivery and
// the operator of the manual receipt, above the receipts' invoices.
#include "afdesk/items/item_entry_impl.h"

#include "platform/kit/db_edit.h"
#include "platform/kit/db_text.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace afdesk {

void ItemEntry::Impl::buildLowerTabs() {
    QWidget* page = w.innerPage(ProdutosTab::EntregaBaixa);
    kit::DataSource* source = &w.dataSource(AfPart::Items);
    auto* fields = new QWidget(page);
    fields->setObjectName(QStringLiteral("pnlEntrega"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);

    auto labelled = [&](int row, int column, const QString& caption, kit::DBEdit* edit, const QString& name) {
        auto* label = new QLabel(caption, fields);
        label->setBuddy(edit);
        edit->setObjectName(name);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        return label;
    };
    dbeQTEFETENTRAF = new kit::DBEdit(source, QStringLiteral("QTEFETENTRAF"), fields);
    labelled(0, 0, QStringLiteral("Qtde Entregue"), dbeQTEFETENTRAF, QStringLiteral("dbeQTEFETENTRAF"));
    dbeCALCQTEFET = new kit::DBEdit(source, QStringLiteral("CALCQTEFET"), fields);
    dbeCALCQTEFET->setReadOnly(true);
    lblQtdeNaoEntregue =
        labelled(0, 1, QStringLiteral("Qtde não Entregue"), dbeCALCQTEFET, QStringLiteral("dbeCALCQTEFET"));
    dbeDTEFETENTAF = new kit::DBEdit(source, QStringLiteral("DTEFETENTAF"), fields);
    dbeDTEFETENTAF->setReadOnly(true);
    labelled(1, 0, QStringLiteral("Data da última entrega"), dbeDTEFETENTAF, QStringLiteral("dbeDTEFETENTAF"));
    dbtOperBaixa = new kit::DBText(source, QStringLiteral("NMOPERADOR"), fields);
    dbtOperBaixa->setObjectName(QStringLiteral("dbtOperBaixa"));
    grid->addWidget(new QLabel(QStringLiteral("Baixa Manual"), fields), 1, 2);
    grid->addWidget(dbtOperBaixa, 1, 3);
    lblTotalEntradas = new QLabel(QStringLiteral("Total Entradas"), fields);
    lblTotalEntradas->setObjectName(QStringLiteral("lblTotalEntradas"));
    grid->addWidget(lblTotalEntradas, 2, 0, 1, 4);
    grid->setColumnStretch(4, 1);

    // Above the receipts' invoices and the "Baixar" button the page already holds.
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout())) box->insertWidget(0, fields);
    else page->layout()->addWidget(fields);
}

}  // namespace afdesk
