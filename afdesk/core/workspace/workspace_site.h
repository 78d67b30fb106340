#pragma once
// What an area of the workspace (the header now; items, taxes, terms, charges,
// messages, the alteration log and receipts as they come) sees of the
// workspace: the AF's parts, the list row, the tabs, the tools, the server
// and the other areas it asks. An area owns its controls, its flags and the
// reactions it adds to its datasets' events; it reaches the others only here.
#include "afdesk/core/model/af_parts.h"
#include "afdesk/core/tools/workspace_tool.h"
#include "afdesk/core/workspace/permissions.h"

#include <functional>

class QString;
class QWidget;

namespace host {
class Dataset;
class RemoteConnection;
}  // namespace host

namespace kit {
class DataSource;
class DBGrid;
}  // namespace kit

namespace afdesk {

class PaymentTerms;
class AlterationLog;

class WorkspaceSite {
public:
    virtual ~WorkspaceSite() = default;

    // The screen: parent of dialogs and of the progress animation.
    virtual QWidget* dialogParent() = 0;

    // --- The AF's parts -------------------------------------------------------------------
    virtual host::Dataset& dataset(AfPart part) = 0;
    virtual kit::DataSource& dataSource(AfPart part) = 0;
    // The destination branches of the list, and the branches' parameters.
    virtual host::Dataset& branches() = 0;
    virtual host::Dataset& branchParameters() = 0;
    // The general parameters (one row per ID: "PARAMGERAL", "PARASUPRI") and the
    // purchase-request approval settings of the list's branch.
    virtual host::Dataset& generalParameters() = 0;
    virtual host::Dataset& purchaseApproval() = 0;
    // The destination branches whose local incidence cache was refreshed while the workspace is open.
    virtual host::Dataset& controleFilial() = 0;
    // A field of the general settings (qryParamGeral), read again from the database when asked.
    virtual QString generalSetting(const QString& field, bool reread = false) = 0;
    // Whether a part must be (re)loaded for the list's row, and its load under the progress text of `messageKey`.
    virtual bool partNeedsLoading(AfPart part) = 0;
    virtual void loadPart(AfPart part, const QString& messageKey) = 0;
    // Every table of a new AF starts empty (its fields kept; one without fields stays closed).
    virtual void startNewAfTables() = 0;
    // The destination branch of a new AF joins the branches with its parameters (Parametros).
    virtual void takeBranchParameters(const QString& branch) = 0;

    // --- What the AF's editing shares -----------------------------------------------------
    // A new AF is being started by hand (or by an import).
    virtual bool enteringNewAf() const = 0;
    // The close tool's marker: the next confirmation closes the AF.
    virtual void setCloseMarker(bool changed) = 0;
    virtual bool closeMarker() const = 0;

    // What the operator may do in the list's branch, read at its change (cheap to ask).
    struct Standing {
        Permissions permissions;
        bool readOnlyGroup = false;     // member of the branch's read-only group
        bool logisticBranches = false;  // a logistic-operator branch exists
    };
    virtual Standing standing() const = 0;

    // A total receipt is being applied (its tool carries a marker), or any receipt runs.
    virtual bool totalReceiptRunning() const = 0;
    virtual bool receiptRunning() const = 0;

    // --- Tabs -------------------------------------------------------------------------------
    virtual WorkspaceTab activeTab() const = 0;
    bool isActiveTab(WorkspaceTab tab) const { return activeTab() == tab; }
    virtual bool isTabVisible(WorkspaceTab tab) const = 0;
    // Makes a tab active; false when the tab being left refused.
    virtual bool selectTab(WorkspaceTab tab, bool runChange = true, bool user = false) = 0;
    // Back on the list of AFs, its grid focused when it shows.
    virtual void showList() = 0;

    // --- "Produtos" ---------------------------------------------------------------------------
    virtual kit::DBGrid& itemGrid() = 0;  // the screen's standard grid
    virtual QWidget* innerPage(ProdutosTab tab) const = 0;
    virtual ProdutosTab activeInnerTab() const = 0;
    virtual void setActiveInnerTab(ProdutosTab tab) = 0;
    virtual bool isInnerTabEnabled(ProdutosTab tab) const = 0;
    // Enable or disable a tab without the tab bar moving on its own.
    virtual void setInnerTabEnabled(ProdutosTab tab, bool on) = 0;
    virtual void setTabEnabled(WorkspaceTab tab, bool on) = 0;
    // The workspace's control holding the keyboard focus, or null.
    virtual QWidget* focusedControl() const = 0;
    // Runs `body` (a lookup dialog) with the host's message hook detached, attached again after.
    virtual void withoutMessageFilter(const std::function<void()>& body) = 0;

    // --- Tools ------------------------------------------------------------------------------
    virtual bool toolEnabled(WorkspaceTool tool) const = 0;
    // A switch tool that is down ("Mudança Automática de Produto").
    virtual bool toolChecked(WorkspaceTool tool) const = 0;
    // The tools recomputed for the active tab.
    virtual void updateTools() = 0;
    // The workspace's state as the rules read it, for a change of `source`.
    virtual ToolSnapshot snapshot(Source source) const = 0;

    // --- The server ------------------------------------------------------------------------
    virtual host::RemoteConnection& server() = 0;

    // --- Other areas ------------------------------------------------------------------------
    virtual PaymentTerms& paymentTerms() = 0;
    // Null until the alteration log has its area.
    virtual AlterationLog* alterationLog() = 0;
};

// The alteration log's part in the header's post: the entry of this post.
class AlterationLog {
public:
    virtual ~AlterationLog() = default;
    virtual void GravaMovOpAF() = 0;
};

}  // namespace afdesk
