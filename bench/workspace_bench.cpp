#include "bench/workspace_bench.h"

#include "afdesk/core/filter/filtro_af.h"
#include "afdesk/core/workspace/workspace_module.h"
#include "afdesk/core/workspace/workspace_state.h"

#include "host/lookup/host_database.h"
#include "host/remote/server_access.h"
#include "host/services/progress.h"
#include "host/services/screen_host.h"
#include "host/services/local_cache.h"
#include "host/services/session_state.h"
#include "platform/shell/incidence_reader.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace afbench {

namespace {

class Progress : public host::ProgressService {
protected:
    void showAnimation(const host::ProgressState&) override {}
    void hideAnimation() override {}
};

class Screens : public host::ScreenHost {
public:
    QWidget* mainWindow() override { return nullptr; }
    void showScreen(QWidget* s) override {
        s->resize(1280, 800);
        s->show();
        s->activateWindow();
    }
};

class LookupDb : public host::HostDatabase {
public:
    explicit LookupDb(afdb::Database& db) : m_db(db) {}
    QSqlDatabase database() override { return m_db.connection(); }
    host::SqlDialect dialect() const override { return m_db.dialect(); }

private:
    afdb::Database& m_db;
};

}  // namespace

void BenchDialogs::showError(const QString& text, QWidget*) {
    ++errors;
    lastText = text;
    std::cerr << "erro: " << text.toStdString() << '\n';
}

void BenchDialogs::showMessage(host::MessageKind, const QString& text, QWidget*) {
    lastText = text;
    std::cerr << text.toStdString() << '\n';
}

int BenchDialogs::ask(host::MessageKind, const QString& text, host::QuestionButtons, QWidget*) {
    ++questions;
    lastText = text;
    return m_answer;
}

int BenchDialogs::askChoice(host::MessageKind, const QString& text, const QStringList&, QWidget*) {
    ++questions;
    lastText = text;
    return -1;
}

void installWorkspaceServices(afdb::Database& db, BenchServer& server, const QString& branch,
                              std::shared_ptr<BenchDialogs> dialogs) {
    const QString token = server.connect(QStringLiteral("Cmp03900.rdmLancaAutoF"))->sessionToken();
    const int port = server.port();
    host::setServerAccess([port, token](host::RemoteConnection& c) {
        c.setHost(QStringLiteral("127.0.0.1"));
        c.setPort(port);
        c.setSessionToken(token);
    });
    host::LoginInfo login;
    login.operador = QStringLiteral("ADMIN");
    login.nomeOperador = QStringLiteral("Administrador");
    login.filiProc = branch;
    login.nomeFiliProc = QStringLiteral("Filial");
    login.pictures = {{0, QStringLiteral("!99.99.999;0;_")}};
    auto session = std::make_shared<host::SessionState>(login);
    session->setDataProcProvider([](const QString&) { return std::optional<QDate>(QDate(2024, 6, 14)); });
    // The branch's incidences copied as the shell copies them, over the lookups' connection.
    auto cache = std::make_shared<host::LocalCache>();
    auto lookups = std::make_shared<LookupDb>(db);
    session->setCacheRefresher([cache, lookups](const QStringList& tables, const QStringList& keys, int mode,
                                                const QString& code) {
        cache->refresh(tables, keys, mode, code, [&lookups](const QString& branchCode) {
            return shell::readEntryIncidences(lookups->database(), lookups->dialect(), branchCode);
        });
    });
    host::setLocalCache(cache);
    host::setSession(session);
    host::setDialogService(std::move(dialogs));
    host::setProgressService(std::make_shared<Progress>());
    host::setScreenHost(std::make_shared<Screens>());
    host::setHostDatabase(lookups);
}

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool runFilter(afdesk::LancaAutoF* w, QElapsedTimer& clock, qint64& confirmedAt, bool first) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &clock, &confirmedAt] {
        auto* d = dynamic_cast<afdesk::FiltroAF*>(QApplication::activeModalWidget());
        if (!d) return;
        poll->stop();
        poll->deleteLater();
        auto button = [d](const char* n) { return d->findChild<QAbstractButton*>(QString::fromLatin1(n)); };
        button("rbtCompTodos")->click();
        button("rbtFilLista")->click();
        if (auto* b = d->findChild<QWidget*>(QStringLiteral("btpFilial"))) static_cast<QAbstractButton*>(b)->click();
        settle();
        confirmedAt = clock.nsecsElapsed();
        button("sbtConfirma")->click();
    });
    poll->start(5);
    if (first)
        afdesk::CriaLancaAutoF();
    else
        w->toolAction(afdesk::WorkspaceTool::Filtrar)->trigger();
    do settle();
    while (afdesk::filterState().boFilCriado ||
           (afdesk::lancaAutoF() && afdesk::lancaAutoF()->state().flags.firstActivation));
    return afdesk::filterState().boModalResult;
}

double Stats::median() {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Stats::p90() {
    std::sort(v.begin(), v.end());
    const auto rank = std::size_t(std::ceil(0.9 * double(v.size())));
    return v[std::max<std::size_t>(rank, 1) - 1];
}

double Stats::max() { return *std::max_element(v.begin(), v.end()); }

std::string Stats::text() {
    std::sort(v.begin(), v.end());
    return "mediana " + std::to_string(v[v.size() / 2]) + " ms (mín " + std::to_string(v.front()) + ", máx " +
           std::to_string(v.back()) + ", n=" + std::to_string(v.size()) + ")";
}

std::string goalLine(const std::string& label, Stats& s, double goalMs) {
    char goal[64];
    std::snprintf(goal, sizeof goal, "meta < %g ms", goalMs);
    if (s.empty()) return label + ": nenhuma medida (" + goal + ")";
    char line[160];
    const double p90 = s.p90();
    std::snprintf(line, sizeof line, ": n=%zu, mediana %.2f, p90 %.2f, máx %.2f ms (%s: %s)", s.v.size(), s.median(),
                  p90, s.max(), goal, p90 < goalMs ? "ok" : "ACIMA DA META");
    return label + line;
}

}  // namespace afbench
