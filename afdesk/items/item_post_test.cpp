// Posting an item on "Produtos": the defaults of a new item, every check in its
// order with its message and the field it focuses, what counts as a change,
// the zero quantity, the one-date suppliers, the anticipation limit and the
// supplier's periodicity. A refused post leaves the row as it was typed.
#include "afdesk/items/item_fixture.h"

#include "afdesk/items/item_entry.h"

#include "host/services/dialog_service.h"
#include "platform/kit/guard.h"
#include "platform/kit/masked_line_edit.h"
#include "host/testing/test_session.h"

#include <QtTest/QTest>
#include <QtWidgets/QTabWidget>

namespace afdesk::testing {
namespace {

class ItemPostTest : public ItemTest {};

TEST_P(ItemPostTest, ANewItemStartsWithItsProductTheRememberedDateAndTheSuppliersDiscount) {
    sql(QStringLiteral("UPDATE FORNECEDOR SET VRPEDESCFORN = 2.5, IDTPDESCFORN = 'C' WHERE CDFORNECED = '%1'")
            .arg(world.supplier));
    openOnProducts();
    startItem();
    EXPECT_EQ(items().field(QStringLiteral("CDPRODUTO")).asString(), world.product);
    EXPECT_EQ(items().field(QStringLiteral("CDARVPROD")).asString(), world.productTree);
    EXPECT_EQ(items().field(QStringLiteral("IDTPLANITEAF")).asString(), QStringLiteral("M"));
    // The last item's date (20/03), not earlier than the AF's.
    EXPECT_EQ(items().field(QStringLiteral("DTPROGENTAF")).value(), date(day(20)));
    EXPECT_DOUBLE_EQ(items().field(QStringLiteral("VRPERDESAF")).asFloat(), 2.5);
    EXPECT_EQ(currentColumn(), QStringLiteral("DTPROGENTAF"));
    // While it is typed, its taxes and its receipt wait.
    EXPECT_FALSE(w->isInnerTabEnabled(ProdutosTab::Imposto));
    EXPECT_FALSE(w->isInnerTabEnabled(ProdutosTab::EntregaBaixa));
    // The AF is being edited, and the host refreshed the branch's incidences once.
    EXPECT_TRUE(list().editing());
    items().cancel();
    startItem();
    const auto& calls = dynamic_cast<host::test::TestSession&>(host::session()).cacheCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tables, QStringList{QStringLiteral("INCIDENCIA")});
    EXPECT_EQ(calls[0].branch, world.branch);
    EXPECT_EQ(calls[0].mode, 0);
}

TEST_P(ItemPostTest, ADiscountTypedAsAPercentageOnly) {
    sql(QStringLiteral("UPDATE FORNECEDOR SET VRPEDESCFORN = 2.5, IDTPDESCFORN = 'V' WHERE CDFORNECED = '%1'")
            .arg(world.supplier));
    openOnProducts();
    startItem();
    EXPECT_TRUE(items().field(QStringLiteral("VRPERDESAF")).isNull());
}

TEST_P(ItemPostTest, EachCheckRefusesWithItsMessageFocusesItsFieldAndKeepsTheRow) {
    struct Case {
        const char* name;
        std::function<void()> type;
        const char* message;
        const char* field;
    } cases[] = {
        {"no date", [this] { fill({}, world.brand, host::Value(1.0), host::Value(1.0)); },
         "Data de entrega deve ser informada.", "DTPROGENTAF"},
        {"before the AF", [this] { fill(date(day(4)), world.brand, host::Value(1.0), host::Value(1.0)); },
         "Data de entrega do produto deve ser maior ou igual a data da AF.", "DTPROGENTAF"},
        {"no brand", [this] { fill(date(day(25)), {}, host::Value(1.0), host::Value(1.0)); },
         "Marca deve ser informada.", "CDMARCA"},
        {"unknown brand", [this] { fill(date(day(25)), QStringLiteral("77"), host::Value(1.0), host::Value(1.0)); },
         "Marca não cadastrada.", "CDMARCA"},
        {"the brand's item of that date exists",
         [this] { fill(date(day(20)), world.brand, host::Value(1.0), host::Value(1.0)); },
         "Parcela já cadastrada para a marca informada.", "CDMARCA"},
        {"no quantity", [this] { fill(date(day(25)), world.brand, {}, host::Value(1.0)); },
         "Quantidade deve ser informada.", "QTPROGENTAF"},
        {"less than delivered",
         [this] {
             fill(date(day(25)), world.brand, host::Value(3.0), host::Value(1.0));
             items().field(QStringLiteral("QTEFETENTRAF")).setAsFloat(5);
         },
         "Quantidade deve ser maior ou igual a quantidade entregue.", "QTPROGENTAF"},
        {"no price", [this] { fill(date(day(25)), world.brand, host::Value(1.0), {}); },
         "Preço unitário deve ser informado.", "VRPREUNIAF"},
        {"zero price", [this] { fill(date(day(25)), world.brand, host::Value(1.0), host::Value(0.0)); },
         "Preço unitário deve ser maior que zero.", "VRPREUNIAF"},
        {"discount above 100",
         [this] {
             fillValid();
             items().field(QStringLiteral("VRPERDESAF")).setAsFloat(100.01);
         },
         "Desconto deve estar entre 0 e 100%.", "VRPERDESAF"},
        {"second brand equal to the brand",
         [this] {
             fillValid();
             items().field(QStringLiteral("CDSEGMARCA")).setAsString(world.brand);
         },
         "Marca e segunda marca devem ser diferentes.", "CDMARCA"},  // the brand's own check sees it first
        {"unknown second brand",
         [this] {
             fillValid();
             items().field(QStringLiteral("CDSEGMARCA")).setAsString(QStringLiteral("00077"));
         },
         "Marca não cadastrada.", "CDSEGMARCA"},
    };
    openOnProducts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services->dialogs.clearShown();
        startItem();
        c.type();
        itemGrid()->setCurrentColumn(itemGrid()->columnOf(QStringLiteral("IDBAIXITMFUTURA")));
        EXPECT_FALSE(post());
        EXPECT_EQ(errors(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(items().state(), host::DatasetState::Insert);
        EXPECT_EQ(currentColumn(), QString::fromLatin1(c.field));
        items().cancel();
    }
    EXPECT_EQ(items().recordCount(), 1);
}

TEST_P(ItemPostTest, AnItemsProductIsCheckedAgainForTheAfsBuyer) {
    openOnProducts();
    sql(QStringLiteral("DELETE FROM PRODCOMP"));  // the buyer no longer buys it
    startItem();
    fillValid();
    EXPECT_FALSE(post());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Produto não cadastrado para o comprador informado.")});
    EXPECT_EQ(items().state(), host::DatasetState::Insert);
}

TEST_P(ItemPostTest, AValidItemIsPostedWithItsDiscountValueAndMarksTheAfChanged) {
    openOnProducts();
    startItem();
    fillValid(day(5));  // the AF's own day passes
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(10);
    items().field(QStringLiteral("VRPERDESAF")).setAsFloat(10);
    ASSERT_TRUE(post()) << errors().join("; ").toStdString();
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(items().recordCount(), 2);
    EXPECT_DOUBLE_EQ(items().field(QStringLiteral("VRDESCITMAF")).asFloat(), 3.0);  // 10 % of 10 × 3
    EXPECT_EQ(closeMarker(), 99);
    EXPECT_EQ(items().field(QStringLiteral("DTPROGENTAF")).value(), date(day(5)));  // the posted item stays current
    // Its date became a charge date beside the AF's own.
    host::Dataset& dates = w->state().cdsDataEncargo;
    ASSERT_TRUE(dates.active());
    EXPECT_TRUE(dates.locate(QStringLiteral("DTPROGENTAF"), host::DateTime::fromDate(day(5)).toQDateTime()));
}

TEST_P(ItemPostTest, DiscountAtTheEdgesAndNegative) {
    struct Case {
        double discount;
        bool posts;
    } cases[] = {{100, true}, {100.01, false}, {-5, true}, {0, true}};
    openOnProducts();
    int day = 21;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discount);
        startItem();
        fillValid(ItemTest::day(day++));
        items().field(QStringLiteral("VRPERDESAF")).setAsFloat(c.discount);
        EXPECT_EQ(post(), c.posts) << errors().join("; ").toStdString();
        if (!c.posts) items().cancel();
    }
}

TEST_P(ItemPostTest, AChangeCountsOnlyInTheFiguresThatMatter) {
    struct Case {
        const char* name;
        const char* field;
        host::Value before;
        host::Value after;
        bool changed;
    } cases[] = {
        {"discount from null", "VRPERDESAF", {}, host::Value(5.0), false},
        {"discount from zero", "VRPERDESAF", host::Value(0.0), host::Value(5.0), true},
        {"quantity", "QTPROGENTAF", host::Value(10.0), host::Value(11.0), true},
        {"price", "VRPREUNIAF", host::Value(12.5), host::Value(12.0), true},
        {"second brand from null", "CDSEGMARCA", {}, host::Value(QStringLiteral("00002")), false},
    };
    sql(QStringLiteral("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES ('00002', 'Marca Dois')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString column = QString::fromLatin1(c.field);
        const QString stored = host::isNull(c.before) ? QStringLiteral("NULL")
                               : std::holds_alternative<double>(c.before) ? QString::number(std::get<double>(c.before))
                                                                          : QStringLiteral("'%1'").arg(std::get<QString>(c.before));
        sql(QStringLiteral("UPDATE ITEMAUTF SET %1 = %2").arg(column, stored));
        if (w) discardWorkspace();
        openOnProducts();
        ASSERT_EQ(closeMarker(), 0);
        items().edit();
        items().field(column).setValue(c.after);
        ASSERT_TRUE(post()) << errors().join("; ").toStdString();
        EXPECT_EQ(closeMarker(), c.changed ? 99 : 0);
        EXPECT_EQ(items().field(QStringLiteral("IDTIPOLANITM")).asString(), QStringLiteral("M"));  // altered by hand
    }
}

TEST_P(ItemPostTest, ZeroingAQuantityNeedsThePermissionAnotherItemAndAYes) {
    openOnProducts();
    // The only item of the only product.
    items().edit();
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(0);
    EXPECT_FALSE(post());
    EXPECT_EQ(errors(), QStringList{QStringLiteral(
                            "Operação bloqueada. A quantidade não pode ser zerada pois a AF possui apenas este item.")});
    items().cancel();

    startItem();
    fillValid();
    ASSERT_TRUE(post()) << errors().join("; ").toStdString();
    services->dialogs.clearShown();
    const QString question = QStringLiteral(
        "Atenção a quantidade do item da AF está sendo zerada! O item será excluído. \r\nTem certeza que deseja "
        "realizar está operação?");
    items().edit();
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(0);
    services->dialogs.answer(host::kNo, question);
    EXPECT_FALSE(post());
    EXPECT_TRUE(errors().isEmpty());  // No abandons silently
    EXPECT_EQ(items().state(), host::DatasetState::Edit);
    services->dialogs.answer(host::kYes, question);
    EXPECT_TRUE(post());
    EXPECT_DOUBLE_EQ(items().field(QStringLiteral("QTPROGENTAF")).asFloat(), 0);
}

TEST_P(ItemPostTest, WithoutTheDeletionRightAQuantityIsNeverZeroed) {
    // EXAF held by a group the buyer is not in.
    sql(QStringLiteral("INSERT INTO GRUPOPER (CDGRUPOPER, NMGRUPOPER) VALUES ('02', 'Gerentes')"));
    sql(QStringLiteral("INSERT INTO AUTGRUPOP (CDGRUPOPER, IDAUTGRUPOP) VALUES ('02', 'EXAF')"));
    sql(QStringLiteral("INSERT INTO OPERGRUPOP (CDGRUPOPER, CDOPERADOR) VALUES ('02', '%1')").arg(world.operatorCode));
    openOnProducts();
    startItem();
    fillValid();
    ASSERT_TRUE(post());
    items().edit();
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(0);
    EXPECT_FALSE(post());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Operação bloqueada. Operador não possui permissão para excluir item de AF.")});
}

TEST_P(ItemPostTest, TheAnticipationLimitCountsFromItsBaseDate) {
    // The central's supply parameters: three days of anticipation from the 10th.
    sql(QStringLiteral("INSERT INTO PARASUPRI (CDFILIAL, NRDIAANTENTRAF, DTBASELIMALTAF) VALUES ('%1', '3', "
                       "'2024-03-10 00:00:00')")
            .arg(world.central));
    openOnProducts();
    startItem();
    fillValid(day(12));
    EXPECT_FALSE(post());
    EXPECT_EQ(errors(), QStringList{QStringLiteral(
                            "Data de entrega inicial deve respeitar o limite de antecipação.Somente será permitido "
                            "informar uma data inicial de entrega igual ou maior que o dia 13/03/2024.")});
    services->dialogs.clearShown();
    items().field(QStringLiteral("DTPROGENTAF")).setValue(date(day(13)));
    EXPECT_TRUE(post()) << errors().join("; ").toStdString();
}

TEST_P(ItemPostTest, TheSuppliersPeriodicityRefusesADayItDoesNotServeAndAsksEachDateOnce) {
    // Mondays only.
    sql(QStringLiteral("INSERT INTO FORNFILI (CDFORNECED, CDFILIAL, DSPERIENTR) VALUES ('%1', '%2', 'NSNNNNN')")
            .arg(world.supplier, world.branch));
    openOnProducts();
    startItem();
    fillValid(day(26));  // a Tuesday
    clearCalls();
    EXPECT_FALSE(post());
    EXPECT_EQ(errors(), QStringList{QStringLiteral(
                            "Fornecedor não atende a data de entrega informada devido à sua periodicidade.")});
    EXPECT_FALSE(post());  // the answer is remembered
    EXPECT_EQ(server->callCount(QStringLiteral("Carrega_PeriForn")), 1) << calls().join(", ").toStdString();
    services->dialogs.clearShown();
    items().field(QStringLiteral("DTPROGENTAF")).setValue(date(day(25)));  // a Monday
    EXPECT_TRUE(post()) << errors().join("; ").toStdString();
}

TEST_P(ItemPostTest, AOneDateSupplierTakesNoSecondDate) {
    sql(QStringLiteral("UPDATE FORNECEDOR SET IDGERAFDTENT = 'S' WHERE CDFORNECED = '%1'").arg(world.supplier));
    openOnProducts();
    startItem();
    fillValid(day(25));
    ASSERT_TRUE(post()) << errors().join("; ").toStdString();
    EXPECT_THROW(w->state().items->Vd_DataEntrega(), host::Abort);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Fornecedor não permite mais de uma data de entrega por AF.")});
}

TEST_P(ItemPostTest, AChangedDateMayNotGoBeforeTheBranchsCurrentDate) {
    openOnProducts();  // the branch's current date is the server's today, long after the item's
    items().edit();
    items().field(QStringLiteral("DTPROGENTAF")).setValue(date(day(21)));
    EXPECT_FALSE(post());
    EXPECT_EQ(errors(),
              QStringList{QStringLiteral("Operação bloqueada! A data de entrega não pode ser menor do que a data atual.")});
}

TEST_P(ItemPostTest, AQuantityChangeAsksAboutThePurchaseRequests) {
    sql(QStringLiteral("UPDATE PARASUPRI SET IDATUSOLILAF = 'S' WHERE CDFILIAL = '%1'").arg(world.branch));
    openOnProducts();
    items().edit();
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(12);
    services->dialogs.answer(host::kYes, QStringLiteral("Deseja atualizar as solicitações de compras?"));
    ASSERT_TRUE(post()) << errors().join("; ").toStdString();
    EXPECT_TRUE(w->state().items->purchaseRequestAnswer());
}

TEST_P(ItemPostTest, OverHttpTheChecksAskTheSameServer) {
    useServer(Transport::Http);
    sql(QStringLiteral("INSERT INTO FORNFILI (CDFORNECED, CDFILIAL, DSPERIENTR) VALUES ('%1', '%2', 'NSNNNNN')")
            .arg(world.supplier, world.branch));
    openOnProducts();
    startItem();
    fillValid(day(26));
    EXPECT_FALSE(post());
    EXPECT_EQ(errors(), QStringList{QStringLiteral(
                            "Fornecedor não atende a data de entrega informada devido à sua periodicidade.")});
    services->dialogs.clearShown();
    items().field(QStringLiteral("DTPROGENTAF")).setValue(date(day(25)));
    EXPECT_TRUE(post()) << errors().join("; ").toStdString();
}

TEST_P(ItemPostTest, AnIssuedAfsItemsAreChangedAndDeletedOnlyWithinTheAlterationLimit) {
    // The central's limit: ten days from the 15th, so the item of the 20th is out of reach.
    sql(QStringLiteral("INSERT INTO PARASUPRI (CDFILIAL, NRDIALIMALTAF, DTBASELIMALTAF) VALUES ('%1', '10', "
                       "'2024-03-15 00:00:00')")
            .arg(world.central));
    const QString message = QStringLiteral("Alteração realizada fora do limite de dias para alteração em itens de AF.");
    openOnProducts();
    items().edit();
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(11);
    EXPECT_FALSE(post());
    EXPECT_EQ(errors(), QStringList{message});
    EXPECT_EQ(items().state(), host::DatasetState::Edit);
    items().cancel();
    services->dialogs.clearShown();
    EXPECT_THROW(w->state().items->deleteItem(), host::Abort);
    EXPECT_EQ(errors(), QStringList{message});
    EXPECT_EQ(items().recordCount(), 1);

    // Five days keep it within reach.
    sql(QStringLiteral("UPDATE PARASUPRI SET NRDIALIMALTAF = '5' WHERE CDFILIAL = '%1'").arg(world.central));
    discardWorkspace();
    openOnProducts();
    items().edit();
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(11);
    EXPECT_TRUE(post()) << errors().join("; ").toStdString();
}

TEST_P(ItemPostTest, TheDeliveredQuantityIsCheckedWhereItIsTyped) {
    openOnProducts();
    w->state().pgcProdutos->setCurrentIndex(int(ProdutosTab::EntregaBaixa));
    QWidget* delivered = w->innerPage(ProdutosTab::EntregaBaixa)->findChild<QWidget*>(QStringLiteral("dbeQTEFETENTRAF"));
    ASSERT_NE(delivered, nullptr);
    kittest::focus(delivered);
    items().edit();
    items().field(QStringLiteral("QTEFETENTRAF")).setAsFloat(12);  // of 10 ordered
    EXPECT_THROW(items().post(), host::Abort);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Quantidade entrege deve ser menor ou igual a quantidade do produto.")});
    EXPECT_TRUE(delivered->hasFocus());
    EXPECT_EQ(items().state(), host::DatasetState::Edit);
    // What is still to be delivered shows beside it.
    QWidget* pending = w->innerPage(ProdutosTab::EntregaBaixa)->findChild<QWidget*>(QStringLiteral("dbeCALCQTEFET"));
    ASSERT_NE(pending, nullptr);
    EXPECT_TRUE(pending->isVisible());
}

TEST_P(ItemPostTest, AlterarEditsTheItemAtItsQuantityAndCancelarDropsTheEdit) {
    openOnProducts();
    ASSERT_TRUE(w->toolEnabled(kit::StandardGridScreen::Tool::Alterar));
    ASSERT_TRUE(w->press(kit::StandardGridScreen::Tool::Alterar));
    kittest::settle();
    EXPECT_EQ(items().state(), host::DatasetState::Edit);
    EXPECT_EQ(currentColumn(), QStringLiteral("QTPROGENTAF"));
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(99);
    services->dialogs.answer(host::kYes, QStringLiteral("Cancelar operação?"));
    ASSERT_TRUE(w->press(kit::StandardGridScreen::Tool::Cancelar));
    kittest::settle();
    EXPECT_EQ(items().state(), host::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(items().field(QStringLiteral("QTPROGENTAF")).asFloat(), 10);
}

TEST_P(ItemPostTest, AnImpossibleDateTypedInTheGridKeepsTheCellAndWhatWasTyped) {
    openOnProducts();
    startItem();
    kit::DBGrid* grid = itemGrid();
    grid->setCurrentColumn(grid->columnOf(QStringLiteral("DTPROGENTAF")));
    grid->setEditorMode(true);
    ASSERT_NE(grid->cellEditor(), nullptr);
    grid->cellEditor()->selectAll();
    QTest::keyClicks(grid->cellEditor(), QStringLiteral("31022024"));
    const int brand = grid->columnOf(QStringLiteral("CDMARCA"));
    EXPECT_FALSE(kit::guard(w, [&] { grid->setCurrentColumn(brand); }));
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(currentColumn(), QStringLiteral("DTPROGENTAF"));
    ASSERT_NE(grid->cellEditor(), nullptr);
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("31/02/2024")) << errors().join("; ").toStdString();
    EXPECT_EQ(items().state(), host::DatasetState::Insert);
}

AFDB_INSTANTIATE_ON_ENGINES(ItemPostTest);

}  // namespace
}  // namespace afdesk::testing
