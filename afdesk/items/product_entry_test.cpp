// The AF's products on "Produtos": adding one by its tree code starts its first
// item; the product checks refuse what the buyer may not buy; deleting a
// product takes its items, their taxes and the charge dates nobody else keeps.
#include "afdesk/items/item_fixture.h"

#include "afdesk/items/item_entry.h"
#include "afdesk/core/header/header_entry.h"

#include "host/services/consiste.h"
#include "host/services/dialog_service.h"
#include "platform/kit/guard.h"

#include <QtWidgets/QTabWidget>

namespace afdesk::testing {
namespace {

class ProductEntryTest : public ItemTest {
protected:
    // A product the buyer buys (under the tree level "01"), not yet on the AF.
    void addCatalogueProduct(const QString& code, const QString& tree, const QString& name) {
        sql(QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, NMPRODUTO, SGUNIDADE) VALUES ('%1', '%2', '%3', 'PC')")
                .arg(code, tree, name));
    }
    // A second product on AF 1, with its item of 21/03, a tax and that date's charge.
    void addSecondProductToAf() {
        addCatalogueProduct(QStringLiteral("0000000099"), QStringLiteral("0102009"), QStringLiteral("Feijão 1 kg"));
        const QString key = QStringLiteral("'%1', '%2', '%3'").arg(world.branch, world.central, afNumber(1));
        sql(QStringLiteral("INSERT INTO ITEMAUTF (CDFILDEST, CDFILLANC, NRAUTOFORN, CDPRODUTO, DTPROGENTAF, CDMARCA, "
                           "QTPROGENTAF, VRPREUNIAF) VALUES (%1, '0000000099', '2024-03-21 00:00:00', '%2', 5, 7)")
                .arg(key, world.brand));
        sql(QStringLiteral("INSERT INTO IMPITMAF (CDFILDEST, CDFILLANC, NRAUTOFORN, CDPRODUTO, DTPROGENTAF, CDMARCA, "
                           "CDIMPOSTO, VRALIQITMAF, VRIMPITMAF) VALUES (%1, '0000000099', '2024-03-21 00:00:00', '%2', "
                           "'01', 18, 6.3)")
                .arg(key, world.brand));
    }
    // "Incluir" from the product grid, the tree code typed.
    void typeProduct(const QString& tree) {
        kittest::focus(productGrid());
        ASSERT_TRUE(w->press(kit::StandardGridScreen::Tool::Incluir));
        kittest::settle();
        ASSERT_EQ(products().state(), host::DatasetState::Insert);
        products().field(QStringLiteral("CDARVPROD")).setAsString(tree);
    }
    // The product posted as a Qt entry point would: a refusal is shown, never thrown.
    bool postProduct() {
        kittest::focus(productGrid());
        return kit::guard(w, [this] { products().post(); });
    }
};

TEST_P(ProductEntryTest, PostingANewProductStartsItsFirstItemWithTheDefaults) {
    addCatalogueProduct(QStringLiteral("0000000099"), QStringLiteral("0102009"), QStringLiteral("Feijão 1 kg"));
    openOnProducts();
    typeProduct(QStringLiteral("0102009"));
    EXPECT_EQ(productGrid()->selectedField()->name(), QStringLiteral("CDARVPROD"));
    ASSERT_TRUE(postProduct()) << errors().join("; ").toStdString();
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(products().recordCount(), 2);
    EXPECT_EQ(products().field(QStringLiteral("NMPRODUTO")).asString(), QStringLiteral("Feijão 1 kg"));
    // The item grid has the focus, on a new item of that product.
    EXPECT_TRUE(itemGrid()->hasFocus() || itemGrid()->isAncestorOf(QApplication::focusWidget()));
    ASSERT_EQ(items().state(), host::DatasetState::Insert);
    EXPECT_EQ(items().field(QStringLiteral("CDPRODUTO")).asString(), QStringLiteral("0000000099"));
    EXPECT_EQ(items().field(QStringLiteral("CDARVPROD")).asString(), QStringLiteral("0102009"));
    EXPECT_EQ(items().field(QStringLiteral("DTPROGENTAF")).value(), date(day(20)));  // the AF's latest date
    EXPECT_EQ(items().filter(), productFilter(QStringLiteral("0000000099")));
    // Completed, it is the product's one item.
    fillValid();
    ASSERT_TRUE(post()) << errors().join("; ").toStdString();
    EXPECT_EQ(items().recordCount(), 1);
}

TEST_P(ProductEntryTest, TheProductChecksRefuseWhatTheBuyerMayNotBuy) {
    addCatalogueProduct(QStringLiteral("0000000099"), QStringLiteral("0102009"), QStringLiteral("Feijão 1 kg"));
    addCatalogueProduct(QStringLiteral("0000000050"), QStringLiteral("02"), QStringLiteral("Limpeza"));
    addCatalogueProduct(QStringLiteral("0000000051"), QStringLiteral("0201001"), QStringLiteral("Sabão"));
    struct Case {
        const char* name;
        QString tree;
        QString setup;  // SQL run before the workspace opens
        QString message;
    } cases[] = {
        {"on the AF already", world.productTree, {}, QStringLiteral("Produto já cadastrado.")},
        {"not in the catalogue", QStringLiteral("0102999"), {}, QStringLiteral("Produto 01.02.999 não cadastrado.")},
        {"not the buyer's", QStringLiteral("0201001"), {},
         QStringLiteral("Produto não cadastrado para o comprador informado.")},
        {"not bought for the branch", QStringLiteral("0102009"),
         QStringLiteral("INSERT INTO PRODNCMP (CDFILIAL, CDPRODUTO) VALUES ('%1', '%2')").arg(world.branch, world.productLevel),
         QStringLiteral("Produto não pode ser comprado para a filial destino informada.")},
        {"a stock product", QStringLiteral("0102009"),
         QStringLiteral("UPDATE PARASUPRI SET IDUTLPROCMPAF = 'S'; UPDATE PRODUTO SET CDPRODESTO = CDPRODUTO WHERE "
                        "CDPRODUTO = '0000000099'"),
         QStringLiteral("Operação bloqueada. Produto de estoque não pode ser lançado.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& statement : c.setup.split(QStringLiteral("; "), Qt::SkipEmptyParts)) sql(statement);
        if (w) discardWorkspace();
        openOnProducts();
        services->dialogs.clearShown();
        typeProduct(c.tree);
        EXPECT_FALSE(postProduct());
        EXPECT_EQ(errors(), QStringList{c.message});
        EXPECT_EQ(products().state(), host::DatasetState::Insert);  // the code stays as typed
        EXPECT_EQ(products().field(QStringLiteral("CDARVPROD")).asString(), c.tree);
        EXPECT_EQ(productGrid()->selectedField()->name(), QStringLiteral("CDARVPROD"));
        products().cancel();
        for (const QString& statement : c.setup.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
            if (statement.startsWith(QStringLiteral("INSERT INTO PRODNCMP"))) sql(QStringLiteral("DELETE FROM PRODNCMP"));
            if (statement.startsWith(QStringLiteral("UPDATE PARASUPRI"))) sql(QStringLiteral("UPDATE PARASUPRI SET IDUTLPROCMPAF = NULL"));
        }
    }
}

TEST_P(ProductEntryTest, DeletingAProductDeletesItsItemsTheirTaxesAndTheDatesNoOneKeeps) {
    addSecondProductToAf();
    openOnProducts();
    clickTab(WorkspaceTab::Encargo);  // the charge dates as the server gives them
    ASSERT_EQ(w->state().cdsDataEncargo.recordCount(), 2);
    clickTab(WorkspaceTab::Produtos);
    w->state().pgcProdutos->setCurrentIndex(int(ProdutosTab::Imposto));  // the taxes loaded
    ASSERT_TRUE(products().locate(QStringLiteral("CDPRODUTO"), QStringLiteral("0000000099")));
    kittest::focus(productGrid());
    services->dialogs.answer(host::kYes, QStringLiteral("Confirma exclusão?"));
    ASSERT_TRUE(w->press(kit::StandardGridScreen::Tool::Excluir));
    kittest::settle();
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
    EXPECT_EQ(products().recordCount(), 1);
    host::Dataset all;
    all.setData(items().data());
    all.setFiltered(false);
    EXPECT_EQ(all.recordCount(), 1);  // only the first product's item
    host::Dataset taxes;
    taxes.setData(w->state().cdsImpostoAF.data());
    taxes.setFiltered(false);
    EXPECT_FALSE(taxes.locate(QStringLiteral("CDPRODUTO"), QStringLiteral("0000000099")));
    EXPECT_EQ(taxes.recordCount(), 1);
    host::Dataset& dates = w->state().cdsDataEncargo;
    EXPECT_EQ(dates.recordCount(), 1);
    EXPECT_EQ(dates.field(QStringLiteral("DTPROGENTAF")).value(), date(day(20)));
    EXPECT_EQ(closeMarker(), 99);
    EXPECT_TRUE(list().editing());
}

TEST_P(ProductEntryTest, TheTaxGridShowsTheCurrentItemsTaxes) {
    addSecondProductToAf();
    openOnProducts();
    w->state().pgcProdutos->setCurrentIndex(int(ProdutosTab::Imposto));
    kittest::settle();
    host::Dataset& taxes = w->state().cdsImpostoAF;
    for (products().first(); !products().eof(); products().next()) {
        const QString product = products().field(QStringLiteral("CDPRODUTO")).asString();
        SCOPED_TRACE(product.toStdString());
        ASSERT_EQ(taxes.recordCount(), 1) << taxes.filter().toStdString();
        EXPECT_EQ(taxes.field(QStringLiteral("CDPRODUTO")).asString(), product);
    }
}

TEST_P(ProductEntryTest, DeletingTheLastItemOfADateRemovesThatChargeDate) {
    openOnProducts();
    startItem();
    fillValid(day(25));
    ASSERT_TRUE(post()) << errors().join("; ").toStdString();
    host::Dataset& dates = w->state().cdsDataEncargo;
    ASSERT_EQ(dates.recordCount(), 2);
    kittest::focus(itemGrid());
    w->state().items->deleteItem();  // what "Excluir" does after its question
    EXPECT_EQ(items().recordCount(), 1);
    EXPECT_EQ(dates.recordCount(), 1);
    EXPECT_EQ(dates.field(QStringLiteral("DTPROGENTAF")).value(), date(day(20)));
}

TEST_P(ProductEntryTest, ANewAfGoesFromItsHeaderToItsFirstProductAndItem) {
    const QString document = host::CompletaCNPJ(QStringLiteral("112223330001"));
    sql(QStringLiteral("INSERT INTO FORNECEDOR (CDFORNECED, IDTPIJURFORN, NRINSJURFORN, NMRAZSOCFORN, IDSITUCADA, "
                       "CDTIPCOB, CDFORMPGTO) VALUES ('000000000000000000201', 'J', '%1', 'Distribuidora Boa Ltda', "
                       "'A', '01', '01')")
            .arg(document));
    open(true);
    ASSERT_NE(w, nullptr);
    gotoBranch(world.branch);
    w->selectTab(WorkspaceTab::DadosAF);
    kittest::settle();
    host::Dataset& header = w->state().cdsAutoForne;
    if (header.active()) header.emptyDataset();
    else header.createDataset();
    header.insert();
    kittest::settle();
    header.field(QStringLiteral("CDOPERADOR")).setAsString(world.buyer);
    header.field(QStringLiteral("NRINSJURFORN")).setAsString(document);
    kittest::focus(w->findChild<QWidget*>(QStringLiteral("dbeCDCob")));
    ASSERT_TRUE(kit::guard(w, [&] { header.post(); })) << errors().join("; ").toStdString();
    ASSERT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();

    clickTab(WorkspaceTab::Produtos);
    ASSERT_EQ(products().state(), host::DatasetState::Insert);  // its first product, waiting for its code
    EXPECT_TRUE(productGrid()->hasFocus() || productGrid()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(productGrid()->selectedField()->name(), QStringLiteral("CDARVPROD"));
    products().field(QStringLiteral("CDARVPROD")).setAsString(world.productTree);
    ASSERT_TRUE(postProduct()) << errors().join("; ").toStdString();
    ASSERT_EQ(items().state(), host::DatasetState::Insert);
    EXPECT_EQ(items().field(QStringLiteral("DTPROGENTAF")).value(), date(day(15)));  // today: nothing remembered yet
    fillValid(day(15));
    ASSERT_TRUE(post()) << errors().join("; ").toStdString();
    EXPECT_EQ(items().recordCount(), 1);
    EXPECT_EQ(items().field(QStringLiteral("CDFILDEST")).asString(), world.branch);  // the AF's key from its header
}

TEST_P(ProductEntryTest, AnAfWithoutItemsSpeaksOfItsMissingProduct) {
    sql(QStringLiteral("DELETE FROM IMPITMAF"));
    sql(QStringLiteral("DELETE FROM ITEMAUTF"));
    openOnProducts();
    ASSERT_TRUE(items().isEmpty());
    kittest::focus(productGrid());
    EXPECT_FALSE(kit::guard(w, [this] { w->state().items->vd_Af_Sem_Item(); }));
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Produto deve ser informado.")});
    EXPECT_EQ(products().state(), host::DatasetState::Insert);
}

TEST_P(ProductEntryTest, TheProductCodeColumnShowsTheNameUnlessTyped) {
    openOnProducts();
    kit::GridCell cell;
    cell.dataset = &products();
    cell.row = products().currentViewRow();
    cell.field = &products().field(QStringLiteral("CDARVPROD"));
    cell.text = QStringLiteral(" 0102003 ");
    productGrid()->onDrawColumnCell(cell);
    EXPECT_EQ(cell.text, QStringLiteral("Arroz 5 kg"));
}

TEST_P(ProductEntryTest, TheProductLookupFillsTheNewRow) {
    addCatalogueProduct(QStringLiteral("0000000099"), QStringLiteral("0102009"), QStringLiteral("Feijão 1 kg"));
    openOnProducts();
    typeProduct(QString());
    services->dialogs.choose({QStringLiteral("1")}, QStringLiteral("Produto"));
    productGrid()->onEditButtonClick(productGrid()->columnOf(QStringLiteral("CDARVPROD")));
    ASSERT_EQ(services->dialogs.pickLists().size(), 1u);
    const host::PickList list = services->dialogs.pickLists()[0];
    ASSERT_FALSE(list.rows.empty());
    EXPECT_FALSE(products().field(QStringLiteral("CDPRODUTO")).asString().isEmpty());
    EXPECT_FALSE(products().field(QStringLiteral("NMPRODUTO")).asString().isEmpty());
    EXPECT_EQ(products().state(), host::DatasetState::Insert);
}

AFDB_INSTANTIATE_ON_ENGINES(ProductEntryTest);

}  // namespace
}  // namespace afdesk::testing
