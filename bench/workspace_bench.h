#pragma once
// What the AF workspace benchmarks share: the services an offscreen workspace
// needs (dialogs answered from code, no animation, screens shown at 1280x800,
// lookups on the benchmark's database), a session on a BenchServer, the
// filter confirmed for the busiest branch, and the timings' statistics.
#include "bench/bench_server.h"

#include "host/services/dialog_service.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <memory>
#include <string>
#include <vector>

namespace afdesk {
class LancaAutoF;
}

namespace afbench {

// Questions get `answer`; the branch pick list gets `branch`. Errors and
// notices go to stderr, and every dialog is counted, so a measure can tell
// whether it met one.
class BenchDialogs : public host::DialogService {
public:
    explicit BenchDialogs(QString branch, int answer = host::kNo) : m_branch(std::move(branch)), m_answer(answer) {}
    void showError(const QString& text, QWidget*) override;
    void showMessage(host::MessageKind, const QString& text, QWidget*) override;
    int ask(host::MessageKind, const QString& text, host::QuestionButtons, QWidget*) override;
    int askChoice(host::MessageKind, const QString& text, const QStringList&, QWidget*) override;
    std::optional<QString> askPassword(const QString&, const QString&, QWidget*) override { return std::nullopt; }
    QStringList pick(const host::PickList&, QWidget*) override { return {m_branch}; }

    int errors = 0;
    int questions = 0;
    QString lastText;  // of the last dialog of any kind

private:
    QString m_branch;
    int m_answer;
};

// Installs the services and a session of ADMIN on `server`, working in `branch`
// on 14/06/2024.
void installWorkspaceServices(afdb::Database& db, BenchServer& server, const QString& branch,
                              std::shared_ptr<BenchDialogs> dialogs);

// Lets posted events, timers and paints run.
void settle();

// Opens the workspace (`first`) or presses "Filtrar", and confirms the filter
// dialog with every buyer and the branch list; `confirmedAt` is the clock's
// time at the confirmation. False when the filter was not confirmed.
bool runFilter(afdesk::LancaAutoF* w, QElapsedTimer& clock, qint64& confirmedAt, bool first);

inline double ms(qint64 ns) { return double(ns) / 1e6; }

struct Stats {
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    bool empty() const { return v.empty(); }
    double median();
    double p90();  // nearest rank
    double max();
    std::string text();  // median, min, max and count
};

// "label: n=…, mediana …, p90 …, máx … ms (meta < goal ms: ok | ACIMA DA META)",
// judged by the p90; a missed goal is reported, never fatal.
std::string goalLine(const std::string& label, Stats& s, double goalMs);

}  // namespace afbench
