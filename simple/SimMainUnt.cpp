/*
 * Builds the main window of the simple edition: two lists of named actions, the rights tree and
 * system menu that carry them, and the banner, client area and status bar around the pages.
 * Actions and menus exist from construction because the login session needs them, while the
 * visible widgets wait for ensureWindow. Control runs through start, login and showAfterLogin, or
 * through takeLogin when a session was handed over. An action is enabled by two halves, the user's
 * right and the presence of its window, so refreshWindowAvailability runs again after rights are
 * applied. The dialogs, sounds, program launch and quitting go through replaceable function
 * members set in the constructor.
 */
#include "simple/SimMainUnt.h"
#include "core/Clock.h"
#include "core/InternalMessages.h"
#include "login/RightsActions.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "login/LoginSession.h"
#include "login/QuvUserControl.h"
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "simple/SimArtwork.h"
#include "simple/SimDatabaseFile.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "platform/system/ProgramFolder.h"
#include <QDateTime>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#if __has_include("login/Rights.h")
#include "login/Rights.h"
// Defined when the rights header is present. Without it the two local functions below stand in for
// the rights calls, and applyRights reduces to the availability refresh.
#define TAVREL_HAVE_RIGHTS 1
#endif
#if __has_include("core/CaptionBarSkin.h")
#include "core/CaptionBarSkin.h"
// Defined when the caption bar header is present. Without it buildCaptionBar does nothing and the
// destructor has no MaximizedFormArea to clear.
#define TAVREL_HAVE_CAPTION_SKIN 1
#endif
#if __has_include("platform/widgets/Calculator.h")
#include "platform/widgets/Calculator.h"
#define TAVREL_HAVE_CALCULATOR 1
#endif

using simart::Glyph;
using simart::LinkLabel;
using simart::PictureButton;

#ifndef TAVREL_HAVE_RIGHTS
// Without the rights layer every action is granted; only the window's availability counts.
namespace {
void SetActionAvailable(QAction *action, bool available)
{
    action->setEnabled(available);
}
void SetRightsItemAction(QAction *, QAction *, const QString &) {}
} // namespace
#endif

namespace {

// ---- function actions (ActionList1) ----

struct FunctionAction
{
    // The action's object name and its key in m_actions. Behind "M_" it also names the rights
    // item, so changing it here breaks the link to rights already stored.
    const char *name;
    // UTF-8 text for the action, reused as the caption of its menu items and as its tooltip while
    // its window is available.
    const char *caption;
    const char *window; // class name of the window it opens; nullptr: handled by the main window
};

// A row with a window gets its trigger connection and its availability check from this table
// alone. A row with nullptr needs its own connection at the end of buildActions, or triggering it
// does nothing. The order of the rows has no effect on the menus, which list the names themselves.
const FunctionAction FunctionActions[] = {
    {"Base_KhAct", "客户管理", "TBaseData_CustomerCard_ListRepFrm"},
    {"Base_GysAct", "供应商管理", "TBaseData_SupplierInformation_ListFrm"},
    {"Base_GoodsAct", "物料管理", "TBaseData_GoodsInfo_ListRepFrm"},
    {"Base_clerkAct", "员工管理", "TBaseData_Staff_ListRepFrm"},
    {"Base_GxAct", "工序管理", "TBaseData_TechnicsManage_ListRepFrm"},
    {"Base_StyleAct", "常用规格", "TBaseData_CommonUseStandards_ListFrm"},
    {"Base_AllBaseSetAct", "基础信息", "TBaseData_BaseSetEdtFrm"},
    {"Scgl_Reg_DmAct", "刀模查询", "TBaseData_KnifeModel_ListFrm"},
    {"Base_CompanyInfoAct", "公司信息", "TBaseData_CorpInfoFrm"},
    {"Base_SysSetAct", "系统设定", "TSyst_SystemSetFrm"},
    {"Base_FzSetAct", "放张设置", "TManu_DisplaySet_DocuFrm"},
    {"Scgl_Reg_PrintPressAct", "工艺单", "TManu_Bill_PrintingTechnique_ListFrm"},
    {"Scgl_Rpt_WshGzdAct", "送货计划", "TManu_NotDeliverGoodsTechnologyBills_ListRepFrm"},
    {"Scgl_Reg_WaixieAct", "发外加工", "TManu_OutProcess_ListDetailFrm"},
    {"Sale_Reg_SaleOwAct", "送货单", "TMarket_DeliverGoods_ListFrm"},
    {"Sale_Rpt_ShMxAct", "送货单明细", "TMarket_Bill_DeliverGoods_ListDetailFrm"},
    {"Cggl_Reg_StockOrderAct", "采购订单", "TPurc_Order_ListDetailFrm"},
    {"Cggl_Reg_RkAct", "采购入库", "TPurc_InStorage_ListDetailFrm"},
    {"Kcgl_Reg_ProductIWAct", "成品入库", "TStora_ProductInStorageDetail_ListRepFrm"},
    {"Kcgl_Reg_DrawMatAct", "生产领料", "TStora_RecMater_ListDetailFrm"},
    // The same requisition list (same window, same instance) for the warehouse's use.
    {"Kcgl_Reg_DrawMat1Act", "仓库发料", "TStora_RecMater_ListDetailFrm"},
    {"Kcgl_Rpt_KcListAct", "材料库存", "TChoice_MaterialStorageFrm"},
    {"Kcgl_Rpt_CpKcListAct", "成品库存", "TChoice_ProductStorageFrm"},
    {"Base_YhglAct", "用户管理", nullptr},
    {"Base_MmxgAct", "密码修改", nullptr},
    {"Base_CalculatorAct", "计算器", nullptr},
    {"Xtdh_xsMAct", "简洁版", nullptr},
    {"Base_BackupAct", "数据备份", nullptr},
    {"Base_BackAct", "数据还原", nullptr},
    {"Base_ReportDesignAct", "报表设计", "TChoice_EditReportFrm"},
};

// Function actions without a command in this edition: they stay disabled.
const char *const IdleActions[][2] = {
    {"Sale_Rpt_CustomerPriceAct", "客户价格查询"}, {"Scgl_Rpt_ProduceStatusAct", "生产进度"},
    {"Base_SendMsgAct", "发送信息"},               {"Base_OpLogAct", "操作日志"},
    {"Base_SalemanAct", "销售人员"},               {"Cggl_Rpt_CgddmxAct", "采购订单明细"},
    {"Cggl_Rpt_CgpriceListAct", "采购价格分析"},   {"Scgl_FaultReportAct", "质量事故报告"},
    {"Base_SaleManQxAct", "客户查看权限"},         {"Sale_Rpt_SaleCheckAct", "销售对帐清单"},
    {"Sale_Rpt_CustomerAttitudeAct", "客户投诉"},
};

// ---- rights actions (ActionList2) ----

struct RightAction
{
    // The category holds a code, a space and a title, as in "A3 送货单". rightsUnder compares the
    // whole text, while buildRightsMenu splits it at the first space.
    QString name, caption, category;
};

// Keeps the order of the shared definitions. buildRightsMenu depends on it: it starts a new group
// whenever the category changes, so the rows of one category have to stand together.
QList<RightAction> rightsCatalogue()
{
    QList<RightAction> out;
    for (const RightsActionDef &d : RightsActionDefinitions(true))
        out.append({d.name, d.caption, d.category});
    return out;
}

// Rights actions held as sub-items of the function action whose window they concern.
QStringList rightsUnder(const QString &functionAction, const QList<RightAction> &catalogue)
{
    // Matches by the full category text, not by its code, so "F 基础信息" does not pick up the rights
    // of "F1 物料信息". If a category is reworded in the definitions but not here, its rights drop out
    // of this item and land in a group of their own.
    static const QHash<QString, QString> byCategory{
        {QStringLiteral("Sale_Reg_SaleOwAct"), QStringLiteral("A3 送货单")},
        {QStringLiteral("Sale_Rpt_CustomerAttitudeAct"), QStringLiteral("A6 客户投诉")},
        {QStringLiteral("Scgl_Reg_PrintPressAct"), QStringLiteral("C1 工艺单")},
        {QStringLiteral("Scgl_Reg_WaixieAct"), QStringLiteral("C3 发外加工")},
        {QStringLiteral("Cggl_Reg_StockOrderAct"), QStringLiteral("B1 采购订单")},
        {QStringLiteral("Cggl_Reg_RkAct"), QStringLiteral("B2 采购入库")},
        {QStringLiteral("Kcgl_Reg_DrawMatAct"), QStringLiteral("D1 生产领料")},
        {QStringLiteral("Kcgl_Reg_ProductIWAct"), QStringLiteral("D5 成品入库")},
        {QStringLiteral("Base_AllBaseSetAct"), QStringLiteral("F 基础信息")},
        {QStringLiteral("Base_GoodsAct"), QStringLiteral("F1 物料信息")},
    };
    // These names are listed by hand, in the order in which they appear in the tree. They are not
    // looked up in the catalogue, so each must have a rights action: functionItem reads the text
    // of action(r) without a null test.
    if (functionAction == QLatin1String("Base_KhAct"))
        return {QStringLiteral("Customer_3Act"), QStringLiteral("Customer_5Act"), QStringLiteral("Customer_2Act"),
                QStringLiteral("Customer_1Act"), QStringLiteral("Customer_4Act")};
    if (functionAction == QLatin1String("Scgl_Rpt_WshGzdAct"))
        return {QStringLiteral("Wq_gzd_wshAct")};
    // Stays empty for an action with no category of its own, and functionItem then makes a plain
    // item instead of a submenu.
    QStringList out;
    const QString category = byCategory.value(functionAction);
    if (!category.isEmpty())
        for (const RightAction &r : catalogue)
            if (r.category == category)
                out << r.name;
    return out;
}

// A strip drawn from a picture that follows the strip's size.
class PicturePanel : public QWidget
{
public:
    using Painter = std::function<QImage(const QSize &)>;
    PicturePanel(const QString &name, Painter painter, QWidget *parent) : QWidget(parent), m_painter(std::move(painter))
    {
        setObjectName(name);
    }
    // Needed when the picture changes at an unchanged size, such as a new strip colour after the
    // login. The null image has size 0 x 0, which differs from the size of a visible panel, so the
    // next paint calls the painter again.
    void repaintPicture()
    {
        m_cache = QImage();
        update();
    }

protected:
    // Draws from the cache and calls the painter only after a change of size: a strip of 1000 x 30
    // is made once and then copied, and at 1001 x 30 it is made anew. The painter must return
    // exactly the size asked for, or the cache never matches and the picture is rebuilt on every
    // paint.
    void paintEvent(QPaintEvent *) override
    {
        if (m_cache.size() != size())
            m_cache = m_painter(size());
        // The temporary painter ends with this statement, before the event handler returns, as Qt
        // requires of a painter on a widget.
        QPainter(this).drawImage(0, 0, m_cache);
    }

private:
    Painter m_painter;
    QImage m_cache;
};

// The default behind the fileDialog member. An empty result means that the user cancelled, and the
// backup and restore commands then stop without a message.
QString defaultFileDialog(QWidget *parent, const TSimMainFrm::FileRequest &r, const QString &folder)
{
    QFileDialog dialog(parent, r.caption, folder, r.filter);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening insists on an existing file.
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Completes a name typed without a suffix: with "mdb", the entry "copy" comes back as
    // "copy.mdb".
    dialog.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    // Qt's own dialog (where the desktop gives none) lists size, kind and date in columns as
    // narrow as their titles: each is sized to its texts, the name takes the rest.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = list->header();
        // Otherwise the last column would take the spare width that is meant for the name.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for the whole header, which sets the mode of all the columns and
        // would undo this one.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // Enlarges but never shrinks: a dialog 640 wide becomes 760, one 900 wide stays as it is.
        dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 440));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// ---------------------------------------------------------------------------------------------

TSimMainFrm::TSimMainFrm(QWidget *parent) : TSimMainFrm(nullptr, parent) {}

// The order of the steps matters. The menus look up actions by name, the system menu mirrors
// M_czrz from the rights menu, and a new session is given the four administration items, so each
// must exist before the next step. The availability refresh comes last because it asks the window
// registry and the session's component.
TSimMainFrm::TSimMainFrm(LoginSession *loggedIn, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("印刷专业软件"));
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Every menu, drop-down and picker of the program opens wholly on the screen.
    widgets::KeepPopupsOnScreen(QCoreApplication::instance());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The folder is read when the dialog opens, not here, so the value stored later by start or
    // takeLogin is the one used.
    fileDialog = [this](const FileRequest &r) { return defaultFileDialog(this, r, m_programFolder); };
    launchProgram = [](const QString &program) {
        // The started program gets its own folder as working directory and runs on independently
        // of this one.
        return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
    };
    playTone = [](sys::MessageTone tone) { sys::SoundService::play(tone); };
    quitProgram = [] { QCoreApplication::quit(); };

    buildActions();
    buildRightsMenu();
    buildSystemMenu();

    if (loggedIn) {
        // A session that was created before this window. It becomes a child of the window and is
        // destroyed with it; its menus are attached later, in takeLogin.
        m_session = loggedIn;
        m_session->setParent(this);
    } else {
        m_session = new LoginSession({M_xtgl, M_jsgl, M_xgmm, M_czrz}, this);
#ifdef TAVREL_HAVE_RIGHTS
        m_session->UserPowSetAUC->RightsMenu = MainMenu1;
#endif
    }
    // The hooks are set for both kinds of session. With an adopted session the login may already
    // be over, which is why takeLogin calls the same two methods itself.
    m_session->afterLoginSuccess = [this] { afterLoginSuccess(); };
    m_session->applyUserRights = [this] { applyRights(); };

    SetMainWindow(this);
    installPanelHost();
    RegisterSimNavigationWindows();
    refreshWindowAvailability();
}

TSimMainFrm::~TSimMainFrm()
{
    // The global hooks are cleared only while this window is still the registered one, so that a
    // successor keeps its own. They capture this window, and a call after its destruction would
    // reach a dead object.
    if (MainWindow() == this) {
        SetNavigationPanelHost({});
        SetMainWindow(nullptr);
#ifdef TAVREL_HAVE_CAPTION_SKIN
        MaximizedFormArea = nullptr;
#endif
    }
    // Does nothing when the calculator was never opened, since deleting a null pointer has no
    // effect.
    delete m_calculator.data();
}

// Returns null for an unknown name. The callers in this class mostly use the result without a
// test, so the names they pass must come from the tables or the rights catalogue.
QAction *TSimMainFrm::action(const QString &name) const
{
    return m_actions.value(name);
}

// The empty result covers three cases: an action that the main window handles itself, an idle
// action and an unknown name.
QString TSimMainFrm::windowOf(const QString &actionName)
{
    for (const FunctionAction &f : FunctionActions)
        if (actionName == QLatin1String(f.name))
            return f.window ? QString::fromLatin1(f.window) : QString();
    return {};
}

// Wraps a command that runs from a signal, because Qt does not support exceptions passing through
// its signal and slot calls. The general handler stands last, since catch clauses are tried in
// order.
void TSimMainFrm::guarded(const std::function<void()> &command)
{
    // As the application's own error hook: a refusal is silent, any other error is shown and
    // the program goes on.
    auto show = [](const QString &message) {
        ShowMsg(QStringLiteral("操作错误，导致软件异常") + QChar(13) + message +
                QStringLiteral(",请同时按CTRL+ALT+DEL,结束任务"));
    };
    try {
        command();
    } catch (const db::Abort &) {
    } catch (const db::DbError &e) {
        show(db::RefusalText(e.message()));
    } catch (const std::exception &e) {
        show(QString::fromUtf8(e.what()));
    }
}

// ---- actions ----

void TSimMainFrm::buildActions()
{
    // The lists are plain objects that own their actions, so the actions live as long as the
    // window.
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    ActionList2 = new QObject(this);
    ActionList2->setObjectName(QStringLiteral("ActionList2"));

    // Makes an action and enters it in m_actions. Both lists share this one map, so a name used
    // twice would replace the earlier entry and hide that action from lookups.
    auto make = [this](QObject *list, const QString &name, const QString &caption) {
        auto *a = new QAction(caption, list);
        a->setObjectName(name);
        m_actions.insert(name, a);
        return a;
    };
    for (const FunctionAction &f : FunctionActions) {
        QAction *a = make(ActionList1, QString::fromLatin1(f.name), QString::fromUtf8(f.caption));
        if (f.window) {
            const QString cls = QString::fromLatin1(f.window);
            // The two requisition entries open one list: the main window's Tag tells the list and
            // its bills which use they serve (1 the warehouse issue, 0 the production requisition),
            // whether the entry was taken from the menu or from the navigation panel.
            const QString name = QString::fromLatin1(f.name);
            // Kcgl_Reg_DrawMat1Act gives 1, Kcgl_Reg_DrawMatAct gives 0 and the others give -1,
            // which leaves the Tag as the last requisition entry set it.
            const int use = name == QLatin1String("Kcgl_Reg_DrawMat1Act") ? 1 : name == QLatin1String("Kcgl_Reg_DrawMatAct") ? 0 : -1;
            connect(a, &QAction::triggered, this, [this, cls, use] {
                // Set before the window opens, so that the list already finds the use it was
                // opened for.
                if (use >= 0)
                    setProperty("Tag", use);
                guarded([&cls] { OpenRegisteredWindow(cls); });
            });
        }
    }
    // The bills a register opens are seen with the register's right: a drill or a push to one of
    // them asks it, as the full edition's rights tree asks the document's own (WindowViewRight).
    static const std::pair<const char *, const char *> registerDocuments[] = {
        {"Scgl_Reg_PrintPressAct", "TManu_Printing_DocuFrm"}, {"Sale_Reg_SaleOwAct", "TMarket_DeliverGoods_DocuFrm"},
        {"Cggl_Reg_StockOrderAct", "TPurc_Order_DocuFrm"},    {"Cggl_Reg_RkAct", "TPurc_InStorage_DocuFrm"},
        {"Kcgl_Reg_ProductIWAct", "TStora_ProductInStorage_DocuFrm"},
    };
    for (const auto &[right, document] : registerDocuments)
        if (QAction *a = m_actions.value(QString::fromLatin1(right))) {
            // Two properties link the register to its bill: documentClass names the bill's window
            // and viewRight the right to ask. For both requisition entries nothing is set here.
            a->setProperty("documentClass", QString::fromLatin1(document));
            a->setProperty("viewRight", QString::fromLatin1(right));
        }
    for (const auto &idle : IdleActions) {
        QAction *a = make(ActionList1, QString::fromLatin1(idle[0]), QString::fromUtf8(idle[1]));
        // Marks an action that gets no trigger connection. refreshWindowAvailability goes by the
        // IdleActions table and keeps such actions unavailable.
        a->setProperty("idle", true);
    }
    // Connects a member function to an action made above and runs it inside guarded. The handler
    // is captured by value, since the connection outlives this function.
    auto on = [this](const char *name, void (TSimMainFrm::*handler)()) {
        connect(m_actions.value(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on("Base_BackupAct", &TSimMainFrm::Base_BackupActExecute);
    on("Base_BackAct", &TSimMainFrm::Base_BackActExecute);
    on("Base_CalculatorAct", &TSimMainFrm::showCalculator);
    on("Xtdh_xsMAct", &TSimMainFrm::openNavigationPage);
    // The two items are made later, in buildRightsMenu. The lambda reads the members when the
    // action is triggered, so connecting here is early enough; passing the items themselves would
    // not be.
    connect(action(QStringLiteral("Base_YhglAct")), &QAction::triggered, this, [this] { clickComponentItem(M_xtgl); });
    connect(action(QStringLiteral("Base_MmxgAct")), &QAction::triggered, this, [this] { clickComponentItem(M_xgmm); });

    // These actions stand for rights inside document windows. They get no command here, only the
    // category under which they are grouped.
    for (const RightAction &r : rightsCatalogue()) {
        QAction *a = make(ActionList2, r.name, r.caption);
        a->setProperty("category", r.category);
    }
}

void TSimMainFrm::clickComponentItem(QAction *item)
{
    guarded([item] {
        if (item)
            item->trigger();
    });
}

// The rights tree. Every item's objectName is the key under which its right is stored, so
// these names are part of the stored data. An item carrying an action is the action's name
// behind "M_"; the component's own items keep their names.
void TSimMainFrm::buildRightsMenu()
{
    MainMenu1 = new QMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const QList<RightAction> catalogue = rightsCatalogue();
    // The rights that already have an item below a function action. The last loop skips them, so
    // one stored key does not appear on two items.
    QSet<QString> placed;

    // The key goes on the menu's action, because that is the item in the parent menu; the menu
    // object gets the key with "Menu" added, so the two differ. For M_Xtsz the action is M_Xtsz
    // and the menu M_XtszMenu.
    auto group = [](QMenu *parent, const QString &key, const QString &caption) {
        QMenu *m = parent->addMenu(caption);
        m->setObjectName(key + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(key);
        return m;
    };
    auto carry = [this](QAction *item, const QString &actionName) {
        item->setObjectName(QStringLiteral("M_") + actionName);
        SetRightsItemAction(item, action(actionName), actionName);
    };
    // A function action's item, with the rights of its window's documents below it.
    auto functionItem = [&](QMenu *parent, const char *name) {
        const QString actionName = QString::fromLatin1(name);
        const QStringList below = rightsUnder(actionName, catalogue);
        const QString caption = action(actionName)->text();
        // Without document rights a plain item is enough. Otherwise the item becomes a submenu:
        // its own action carries the function's right and the entries below carry those of the
        // documents.
        if (below.isEmpty()) {
            carry(parent->addAction(caption), actionName);
            return;
        }
        QMenu *sub = parent->addMenu(caption);
        sub->setObjectName(QStringLiteral("M_") + actionName + QStringLiteral("Menu"));
        carry(sub->menuAction(), actionName);
        for (const QString &r : below) {
            carry(sub->addAction(action(r)->text()), r);
            placed.insert(r);
        }
    };

    // The order of the names here is the order in the rights tree. Moving an item changes only its
    // place, but the four administration items have their path repeated in adminItemPaths.
    QMenu *base = group(MainMenu1, QStringLiteral("M_JcszQx"), QStringLiteral("基础设置权限"));
    for (const char *name : {"Base_KhAct", "Base_GysAct", "Base_GoodsAct", "Base_clerkAct", "Base_GxAct", "Base_StyleAct",
                             "Base_AllBaseSetAct", "Scgl_Reg_DmAct", "Base_FzSetAct", "Base_SalemanAct",
                             "Base_SendMsgAct", "Base_OpLogAct"})
        functionItem(base, name);
    QMenu *system = group(base, QStringLiteral("M_Xtsz"), QStringLiteral("系统设置"));
    functionItem(system, "Base_CompanyInfoAct");
    functionItem(system, "Base_SysSetAct");
    // Made by hand because the item keeps the component's name although it is tied to
    // Base_YhglAct; functionItem would have named it M_Base_YhglAct.
    M_xtgl = system->addAction(QStringLiteral("用户管理"));
    M_xtgl->setObjectName(QStringLiteral("M_xtgl"));
    SetRightsItemAction(M_xtgl, action(QStringLiteral("Base_YhglAct")), QStringLiteral("Base_YhglAct"));
    functionItem(system, "Base_SaleManQxAct");
    M_xgmm = system->addAction(QStringLiteral("密码修改"));
    M_xgmm->setObjectName(QStringLiteral("M_xgmm"));
    SetRightsItemAction(M_xgmm, action(QStringLiteral("Base_MmxgAct")), QStringLiteral("Base_MmxgAct"));
    // Tied to no function action. The system menu mirrors this item directly, and
    // refreshWindowAvailability sets its state.
    M_czrz = system->addAction(QStringLiteral("操作日志"));
    M_czrz->setObjectName(QStringLiteral("M_czrz"));
    functionItem(system, "Base_BackupAct");
    functionItem(system, "Base_BackAct");
    functionItem(system, "Base_ReportDesignAct");
    functionItem(system, "Base_CalculatorAct");
    functionItem(system, "Xtdh_xsMAct");
    M_jsgl = system->addAction(QStringLiteral("角色管理"));
    M_jsgl->setObjectName(QStringLiteral("M_jsgl"));
    // Hidden but still made, since the session expects it among its four administration items.
    M_jsgl->setVisible(false);

    QMenu *business = group(MainMenu1, QStringLiteral("M_YwszQx"), QStringLiteral("业务设置权限"));
    for (const char *name :
         {"Sale_Reg_SaleOwAct", "Sale_Rpt_ShMxAct", "Sale_Rpt_CustomerPriceAct", "Sale_Rpt_SaleCheckAct",
          "Sale_Rpt_CustomerAttitudeAct", "Scgl_Reg_PrintPressAct", "Scgl_Rpt_WshGzdAct", "Scgl_Reg_WaixieAct",
          "Scgl_Rpt_ProduceStatusAct", "Scgl_FaultReportAct", "Cggl_Reg_StockOrderAct", "Cggl_Reg_RkAct",
          "Cggl_Rpt_CgddmxAct", "Cggl_Rpt_CgpriceListAct", "Kcgl_Reg_DrawMatAct", "Kcgl_Reg_DrawMat1Act",
          "Kcgl_Reg_ProductIWAct", "Kcgl_Rpt_KcListAct", "Kcgl_Rpt_CpKcListAct"})
        functionItem(business, name);
    for (const char *name : {"Base_KhAct", "Base_GoodsAct", "Base_AllBaseSetAct"})
        for (const QString &r : rightsUnder(QString::fromLatin1(name), catalogue))
            placed.insert(r);
    // The documents of the catalogue that have no window in this edition: one group each.
    QMenu *current = nullptr;
    QString currentCategory;
    for (const RightAction &r : catalogue) {
        if (placed.contains(r.name))
            continue;
        // The category starts empty, so the first right with a category opens the first group and
        // current is set before it is used. A right left over here therefore needs a category.
        if (r.category != currentCategory) {
            currentCategory = r.category;
            // "A3 送货单" splits into the code "A3", which gives the key M_A3, and the title "送货单",
            // which becomes the caption.
            const QString code = r.category.section(QLatin1Char(' '), 0, 0);
            current = group(business, QStringLiteral("M_") + code, r.category.section(QLatin1Char(' '), 1));
        }
        carry(current->addAction(r.caption), r.name);
    }
}

void TSimMainFrm::buildSystemMenu()
{
    jcPop = new QMenu(this);
    jcPop->setObjectName(QStringLiteral("jcPop"));
    // An entry of the system menu mirrors the state of what it stands for and runs it.
    auto entry = [this](const char *name, QAction *source) {
        QAction *e = jcPop->addAction(source->text());
        e->setObjectName(QString::fromLatin1(name));
        auto sync = [e, source] {
            e->setEnabled(source->isEnabled());
            e->setToolTip(source->toolTip());
        };
        // The signal reports later changes only, so sync also runs once directly to take over the
        // present state. The caption is copied once and not followed.
        connect(source, &QAction::changed, e, sync);
        sync();
        connect(e, &QAction::triggered, source, [source] { source->trigger(); });
        return e;
    };
    N85 = entry("N85", action(QStringLiteral("Base_CompanyInfoAct")));
    N16 = entry("N16", action(QStringLiteral("Base_SysSetAct")));
    N16->setVisible(false);
    YhgMm = entry("YhgMm", action(QStringLiteral("Base_YhglAct")));
    YwyItm = entry("YwyItm", action(QStringLiteral("Base_SaleManQxAct")));
    // Hidden until afterLoginSuccess decides by CustomerFilterOn.
    YwyItm->setVisible(false);
    N189 = entry("N189", action(QStringLiteral("Base_BackupAct")));
    N36 = entry("N36", action(QStringLiteral("Base_BackAct")));
    XgMm = entry("XgMm", action(QStringLiteral("Base_MmxgAct")));
    CzrzMm = entry("CzrzMm", M_czrz);
    // A QMenu does not show the tooltips of its actions by default, so without this the copied
    // texts would stay unseen.
    jcPop->setToolTipsVisible(true);
}

void TSimMainFrm::ensureWindow()
{
    // topPnl doubles as the mark that the widgets exist, which lets the callers ask for them as
    // often as they like. buildWindow must therefore set it and must not run twice.
    if (topPnl)
        return;
    buildWindow();
    // The refresh in the constructor stopped before the banner buttons, which did not exist then;
    // this one gives them their first state.
    refreshWindowAvailability();
}

void TSimMainFrm::setVisible(bool visible)
{
    // show() ends up here, so the widgets are in place before the window first appears. Hiding a
    // window that was never shown builds nothing.
    if (visible)
        ensureWindow();
    QWidget::setVisible(visible);
}

// The area for maximized forms in screen coordinates: from the banner's lower edge to the frame's
// lower edge, at full frame width. QRect::bottom() is the last row inside, hence the + 1: with a
// frame from 0 to 799 and the banner ending at 72, the height is 799 + 1 - 72 = 728.
QRect TSimMainFrm::formArea() const
{
    const QRect frame = frameGeometry();
    if (!topPnl)
        return frame;
    const int top = topPnl->mapToGlobal(QPoint(0, topPnl->height())).y();
    return QRect(frame.left(), top, frame.width(), frame.bottom() + 1 - top);
}

void TSimMainFrm::buildWindow()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The window takes the screen's width even where the status panels are wider.
    root->setSizeConstraint(QLayout::SetNoConstraint);

    auto *top = new PicturePanel(QStringLiteral("topPnl"), [](const QSize &s) { return simart::banner(s); }, this);
    topPnl = top;
    topPnl->setFixedHeight(72);
    auto *topRow = new QHBoxLayout(topPnl);
    topRow->setContentsMargins(0, 4, 16, 4);
    topRow->setSpacing(10);
    topRow->addStretch(1);
    auto bannerButton = [this](const char *name, Glyph g, const char *caption) {
        auto *b = new PictureButton(QString::fromLatin1(name), topPnl);
        b->setPicture(simart::tile(g, QColor(0x3b, 0x7d, 0xc8), 38));
        b->setCaption(QString::fromUtf8(caption));
        b->setCaptionColor(Qt::white);
        b->setFixedSize(76, 62);
        return b;
    };
    XsImg = bannerButton("XsImg", Glyph::Settings, "系统设置");
    Image3 = bannerButton("Image3", Glyph::Keyboard, "输入法设置");
    Image4 = bannerButton("Image4", Glyph::List, "报表设计");
    topRow->addWidget(XsImg);
    topRow->addWidget(Image3);
    topRow->addWidget(Image4);
    root->addWidget(topPnl);

    // FormColor is read each time the strip is drawn, so a changed colour takes effect once the
    // cached picture is dropped.
    auto *strip = new PicturePanel(
        QStringLiteral("Panel1"), [](const QSize &s) { return simart::strip(s, FormColor); }, this);
    Panel1 = strip;
    Panel1->setFixedHeight(30);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(8, 2, 12, 2);
    row->setSpacing(8);
    Image10 = new PictureButton(QStringLiteral("Image10"), Panel1);
    Image10->setPicture(simart::tile(Glyph::Logo, QColor(0xe0, 0x7a, 0x1f), 22));
    // This picture has no click connected, so it keeps the plain arrow.
    Image10->setCursor(Qt::ArrowCursor);
    Image10->setFixedSize(24, 24);
    Label1 = new QLabel(QStringLiteral("当前用户:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label7 = new LinkLabel(QStringLiteral("Label7"), QStringLiteral("印刷ERP专业版"), Panel1);
    auto stripButton = [this](const char *name, Glyph g, const char *caption, const QColor &colour) {
        auto *b = new PictureButton(QString::fromLatin1(name), Panel1);
        // Icon and caption are painted into one picture: the tile takes 22 pixels, the text starts
        // at 26 and is 38 wide, which fills the 64.
        QImage pic(QSize(64, 22), QImage::Format_ARGB32_Premultiplied);
        pic.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is handed to the button.
            QPainter p(&pic);
            p.setRenderHint(QPainter::Antialiasing);
            p.drawImage(0, 0, simart::tile(g, colour, 22));
            p.setPen(QColor(0x20, 0x30, 0x50));
            p.drawText(QRect(26, 0, 38, 22), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(caption));
        }
        b->setPicture(pic);
        b->setFixedSize(64, 24);
        return b;
    };
    Image9 = stripButton("Image9", Glyph::Help, "帮助", QColor(0x2f, 0x7b, 0xd0));
    ExitImg = stripButton("ExitImg", Glyph::Exit, "退出", QColor(0xc0, 0x39, 0x2b));
    row->addWidget(Image10);
    row->addWidget(Label1);
    row->addStretch(1);
    row->addWidget(Label7);
    row->addSpacing(12);
    row->addWidget(Image9);
    row->addWidget(ExitImg);
    root->addWidget(Panel1);

    ClientArea = new QMdiArea(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setBackground(Qt::white);
    ClientArea->setFrameShape(QFrame::NoFrame);
    ClientArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ClientArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The stretch gives the client area the height that the fixed strips and the status bar leave
    // over.
    root->addWidget(ClientArea, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setAutoFillBackground(true);
    // Pointers to the three members, in step with the widths, so that one loop makes the labels
    // and stores them.
    QLabel **panels[] = {&StatusPanel0, &StatusPanel1, &StatusPanel2};
    const int widths[] = {300, 300, 200};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(StatusBar1);
        l->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        l->setFixedWidth(widths[i]);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        StatusBar1->addWidget(l);
        *panels[i] = l;
    }
    MsgPnl = new QLabel(StatusBar1);
    MsgPnl->setObjectName(QStringLiteral("MsgPnl"));
    MsgPnl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MsgPnl->setAutoFillBackground(true);
    QFont f = MsgPnl->font();
    f.setBold(true);
    MsgPnl->setFont(f);
    QPalette mp = MsgPnl->palette();
    mp.setColor(QPalette::WindowText, QColor(0xc0, 0x39, 0x2b));
    MsgPnl->setPalette(mp);
    StatusBar1->addWidget(MsgPnl, 1);
    root->addWidget(StatusBar1);

    connect(XsImg, &PictureButton::clicked, this, &TSimMainFrm::popupSystemMenu);
    // Opens its window without an action in between, so it needs its own guard here and its own
    // availability test in refreshWindowAvailability.
    connect(Image3, &PictureButton::clicked, this,
            [this] { guarded([] { OpenRegisteredWindow(QStringLiteral("TSyst_UserSetFrm")); }); });
    connect(Image4, &PictureButton::clicked, this, [] { ExecuteMainAction(ReportDesignRight); });
    QAction *design = action(QLatin1String(ReportDesignRight));
    // Covers changes from now on. The first state comes from the refresh that ensureWindow makes
    // right after this method.
    connect(design, &QAction::changed, Image4, [this, design] {
        Image4->setEnabled(design->isEnabled());
        Image4->setToolTip(design->toolTip());
    });
    connect(Image9, &PictureButton::clicked, this, [] { ShowHelp(QStringLiteral("WELCOME.htm")); });
    // Goes through closeEvent, and so through the question before leaving.
    connect(ExitImg, &PictureButton::clicked, this, &QWidget::close);
    connect(Label7, &LinkLabel::clicked, this, [this] { guarded([this] { startFullEdition(); }); });
}

void TSimMainFrm::refreshWindowAvailability()
{
    for (const FunctionAction &f : FunctionActions) {
        // These commands open no registered window, so their availability is left alone here; user
        // management and the password change are handled further down.
        if (!f.window)
            continue;
        QAction *a = action(QString::fromLatin1(f.name));
        const bool available = IsWindowRegistered(QString::fromLatin1(f.window));
        SetActionAvailable(a, available);
        a->setToolTip(available ? a->text() : unavailableTip());
    }
    // Repeated on every refresh, so that a granted right alone does not enable an action that has
    // no command.
    for (const auto &idle : IdleActions)
        SetActionAvailable(action(QString::fromLatin1(idle[0])), false);
    // The user-control component's dialogs are there once their windows are wired to it.
    TQuvUserControl *uc = m_session ? m_session->UserPowSetAUC : nullptr;
    // Accepts a null item and skips it.
    auto component = [this](QAction *a, bool available) {
        if (!a)
            return;
        SetActionAvailable(a, available);
        a->setToolTip(available ? a->text() : unavailableTip());
    };
    // The component's openers are function members, and an unset one counts as false. Without a
    // session uc is null and the three entries become unavailable.
    component(action(QStringLiteral("Base_YhglAct")), uc && uc->OpenUserList);
    component(action(QStringLiteral("Base_MmxgAct")), uc && uc->OpenChangePassword);
    component(M_czrz, uc && uc->OpenLogViewer);
    if (!Image3) // the banner is made after the login
        return;
    const bool inputSettings = IsWindowRegistered(QStringLiteral("TSyst_UserSetFrm"));
    Image3->setEnabled(inputSettings);
    Image3->setToolTip(inputSettings ? QStringLiteral("输入法设置") : unavailableTip());
    // The design button follows its action: the template window there and the right to design.
    QAction *design = action(QLatin1String(ReportDesignRight));
    Image4->setEnabled(design->isEnabled());
    Image4->setToolTip(design->toolTip());
}

// ---- start and login ----

bool TSimMainFrm::startAndLogin(const QString &programFolder)
{
    // The login is attempted only after a successful start, and a failure of either returns before
    // the window is shown.
    if (!start(programFolder) || !login())
        return false;
    return showAfterLogin();
}

bool TSimMainFrm::start(const QString &programFolder)
{
    // Stored before the session starts, because the file dialog and the start of the full edition
    // read it later.
    m_programFolder = programFolder;
    if (!m_session->start(programFolder))
        return false;
    buildCaptionBar();
    return true;
}

void TSimMainFrm::buildCaptionBar()
{
#ifdef TAVREL_HAVE_CAPTION_SKIN
    // The skin pictures are loaded by the start routine. The bar's close button ends the program
    // at once; the exit picture and the window's close box ask first.
    BuildMainCaptionBar(this, {}, {}, [this] {
        if (quitProgram)
            quitProgram();
    });
    // The callback asks for the area at the time of use, so it follows a moved or resized window.
    // It captures this window and is cleared in the destructor.
    MaximizedFormArea = [this] { return formArea(); };
#endif
}

// Each path runs from the item outwards to the top group, and the paths stand in the order in
// which the session takes the items: M_xtgl, M_jsgl, M_xgmm, M_czrz. Moving one of them in
// buildRightsMenu needs the same change here.
TQuvUserControl::AdminItemPaths TSimMainFrm::adminItemPaths()
{
    // As buildRightsMenu places them: under 系统设置 in 基础设置权限.
    auto path = [](const char *item) {
        return QStringList{QString::fromLatin1(item), QStringLiteral("M_Xtsz"), QStringLiteral("M_JcszQx")};
    };
    return {path("M_xtgl"), path("M_jsgl"), path("M_xgmm"), path("M_czrz")};
}

// The counterpart of startAndLogin for a session handed to the constructor: it attaches this
// window's menus instead of starting the session and running the login.
bool TSimMainFrm::takeLogin(const QString &programFolder)
{
    m_programFolder = programFolder;
    if (!m_session->attachMenus({M_xtgl, M_jsgl, M_xgmm, M_czrz}, MainMenu1))
        return false;
    buildCaptionBar();
    // With a user already logged in, the steps that normally follow from the session's hooks are
    // made up for here. Without one they are skipped, and showAfterLogin returns false.
    if (!LoginUserName.isEmpty()) {
        afterLoginSuccess();
        applyRights();
    }
    return showAfterLogin();
}

bool TSimMainFrm::login()
{
    // The administration dialogs may have been wired to the component during the start.
    refreshWindowAvailability();
    return m_session->runLogin();
}

void TSimMainFrm::afterLoginSuccess()
{
    // The login can succeed before the window was ever shown, and the labels filled below would
    // not exist yet.
    ensureWindow();
    StatusPanel0->setText(QStringLiteral("【") + CompanyName + QStringLiteral("】"));
    // The server's time from the login day on, kept current.
    ShowServerTime(StatusPanel1, LoginDate);
    // The colour becomes visible because both widgets were set to fill their background in
    // buildWindow.
    for (QWidget *w : {static_cast<QWidget *>(StatusBar1), static_cast<QWidget *>(MsgPnl)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, BottomPanelColor);
        w->setPalette(p);
    }
    const TUserDef &user = m_session->UserPowSetAUC->CurrentUser;
    Label1->setText(QStringLiteral("当前用户:") + user.UserName +
                    (user.UserType ? QStringLiteral(" 类型:超级用户") : QStringLiteral(" 类型:普通用户")));
    YwyItm->setVisible(CustomerFilterOn);
    // The cast relies on buildWindow having made Panel1 as a PicturePanel. The cached strip is
    // dropped because its size has not changed, while FormColor may have.
    static_cast<PicturePanel *>(Panel1)->repaintPicture();
}

void TSimMainFrm::applyRights()
{
#ifdef TAVREL_HAVE_RIGHTS
    m_session->UserPowSetAUC->ApplyUserRights();
#endif
    // Rights set the granted half of each action; availability is the other half.
    refreshWindowAvailability();
}

bool TSimMainFrm::showAfterLogin()
{
    // An empty user name means that nobody is logged in, and the window is not shown.
    if (LoginUserName.isEmpty())
        return false;
    // The system menu's user, password and log entries follow the component's items (CzrzMm,
    // XgMm and YhgMm mirror M_czrz, Base_MmxgAct and Base_YhglAct, which carry those rights).
    refreshWindowAvailability();
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->geometry() : QRect(0, 0, 1024, 768);
    // Covers the screen except for its lowest 30 pixels: 1024 x 768 gives a window of 1024 x 738.
    setGeometry(area.left(), area.top(), area.width(), area.height() - 30);
    // Shown first, which also builds the widgets if needed, so that the page opens in a client
    // area of its final size.
    show();
    openNavigationPage();
    showMessageNotice();
    return true;
}

// ---- navigation page ----

void TSimMainFrm::installPanelHost()
{
    // Keeps one page in the client area: the frame that already holds the panel is reused and the
    // others are closed. subWindowList returns a list by value, so closing a frame does not
    // disturb the loop. The second argument is ignored.
    SetNavigationPanelHost([this](QWidget *panel, bool) {
        ensureWindow();
        QMdiSubWindow *host = nullptr;
        for (QMdiSubWindow *sub : ClientArea->subWindowList()) {
            if (sub->widget() == panel)
                host = sub;
            else
                sub->close();
        }
        if (!host) {
            host = ClientArea->addSubWindow(panel, Qt::FramelessWindowHint);
            host->setObjectName(panel->objectName() + QStringLiteral("Host"));
            // A closed frame is deleted together with its page instead of remaining hidden in the
            // client area.
            host->setAttribute(Qt::WA_DeleteOnClose);
            // The page closing itself takes its frame along.
            connect(panel, &QObject::destroyed, host, [host] { host->close(); });
        }
        host->showMaximized();
        ClientArea->setActiveSubWindow(host);
        // The page is bound to the actions once it sits in its frame, also when it is shown again.
        // Other panels fail the cast and are left alone.
        if (auto *page = qobject_cast<TSIM_Xtdh_XsglFrm *>(panel))
            page->bindActions();
    });
}

void TSimMainFrm::openNavigationPage()
{
    OpenNavigationPanel(TSIM_Xtdh_XsglFrm::className(), false);
}

// ---- system menu, calculator, full edition ----

void TSimMainFrm::popupSystemMenu()
{
    // Just below the picture, at its left edge.
    widgets::PopupOnScreen(jcPop, XsImg);
}

void TSimMainFrm::showCalculator()
{
#ifdef TAVREL_HAVE_CALCULATOR
    // Made at the first use and kept, so later calls show the same calculator again.
    if (!m_calculator) {
        auto *c = new widgets::Calculator(this);
        c->setObjectName(QStringLiteral("RxCalculator1"));
        m_calculator = c;
    }
    m_calculator->setWindowTitle(QStringLiteral("计算器"));
    DialogService::current().execModal(m_calculator);
#endif
}

// Only builds the path; whether the file exists is tested by startFullEdition.
QString TSimMainFrm::fullEditionProgram(const QString &folder)
{
#ifdef Q_OS_WIN
    return QDir(folder).filePath(QStringLiteral("StdTavrel.exe"));
#else
    return QDir(folder).filePath(QStringLiteral("StdTavrel"));
#endif
}

void TSimMainFrm::startFullEdition()
{
    // Falls back to the folder of the running program when neither start nor takeLogin has stored
    // one.
    const QString folder = m_programFolder.isEmpty() ? sys::programFolder() : m_programFolder;
    const QString program = fullEditionProgram(folder);
    const QFileInfo fi(program);
    // A folder of that name, or a file that may not be executed, is reported like a missing
    // program.
    if (!fi.isFile() || !fi.isExecutable()) {
        ShowMsg(QStringLiteral("没有找到印刷ERP专业版程序：") + QDir::toNativeSeparators(program));
        return;
    }
    if (!launchProgram(program))
        ShowMsg(QStringLiteral("印刷ERP专业版程序不能启动：") + QDir::toNativeSeparators(program));
}

// ---- messages ----

QString TSimMainFrm::messageNoticeText(int count)
{
    // A count of 3 gives "3条未读信息" and four spaces, which hold the right-aligned text off the
    // window's edge.
    return QString::number(count) + QStringLiteral("条未读信息    ");
}

void TSimMainFrm::showMessageNotice()
{
    if (!DM || !DM->CON.isOpen())
        return;
    int count = 0;
    try {
        count = msg::CountInbox(DM->CON, LoginUserId);
    } catch (const db::DbError &e) {
        // A database without the message table has no messages to tell about.
        qWarning("message notice: %s", qPrintable(e.message()));
        return;
    }
    // Without unread messages there is neither a sound nor a text.
    if (count <= 0)
        return;
    // The tone follows the option XsCbm1, and an unset playTone keeps the notice silent.
    if (playTone)
        playTone(sys::SoundService::toneForOption(Option(QStringLiteral("XsCbm1"))));
    ensureWindow();
    MsgPnl->setText(messageNoticeText(count));
}

// ---- backup and restore ----

QString TSimMainFrm::backupFileName(const QDate &day)
{
    // Year, month and day with leading zeros make the names sort by day. The suffix is left to the
    // dialog's default.
    return QStringLiteral("Morvane") + day.toString(QStringLiteral("yyyyMMdd"));
}

void TSimMainFrm::Base_BackupActExecute()
{
    if (!AskYesNo(QStringLiteral("此向导将帮助您完成当前数据的备份.\n\n继续请按确定(此操作在服务器上进行)")))
        return;
    FileRequest request;
    request.save = true;
    request.caption = QStringLiteral("数据备份");
    request.filter = QStringLiteral("数据备份文件(*.mdb)");
    request.defaultSuffix = QStringLiteral("mdb");
    request.fileName = backupFileName(QDate::currentDate());
    // No dialog function and a cancelled dialog both give an empty name, which ends the command
    // quietly.
    const QString file = fileDialog ? fileDialog(request) : QString();
    if (file.isEmpty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    simdb::FileResult r;
    // Without a data module r keeps its default, which is not ok and has no texts, so the user
    // gets the general failure message.
    if (DM)
        r = simdb::BackupDatabase(DM->CON, file);
    // Override cursors are stacked, so each one set must be restored once. This is done before the
    // messages, which would otherwise show the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!r.ok) {
        // The technical detail goes to the log, while the user sees the general text and, if there
        // is one, the reason below it.
        qWarning("backup failed: %s", qPrintable(r.detail));
        QString text = QStringLiteral("数据导出失败,请检查指定文件的有效性");
        if (!r.reason.isEmpty())
            text += QLatin1Char('\n') + r.reason;
        ShowMsg(text);
        return;
    }
    ShowMsg(QStringLiteral("数据导出成功！"));
}

void TSimMainFrm::Base_BackActExecute()
{
    // Asked before a file is chosen, since the restore replaces the present data as a whole.
    if (!AskYesNo(QStringLiteral("此向导将帮助您覆盖当前所有的数据.\n\n继续请按确定(此操作在服务器上进行)")))
        return;
    FileRequest request;
    request.caption = QStringLiteral("数据还原");
    request.filter = QStringLiteral("(*.mdb)");
    request.defaultSuffix = QStringLiteral("mdb");
    const QString file = fileDialog ? fileDialog(request) : QString();
    if (file.isEmpty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    simdb::FileResult r;
    // Takes the whole data module, not just its connection: the restore closes the active datasets
    // and connects again, so whoever shows their rows has to open them anew.
    if (DM)
        r = simdb::RestoreDatabase(*DM, file);
    QGuiApplication::restoreOverrideCursor();
    if (!r.ok) {
        qWarning("restore failed: %s", qPrintable(r.detail));
        QString text = QStringLiteral("数据导入失败,请检查指定文件的有效性");
        if (!r.reason.isEmpty())
            text += QLatin1Char('\n') + r.reason;
        ShowMsg(text);
        return;
    }
    ShowMsg(QStringLiteral("数据导入成功!"));
}

// ---- closing ----

void TSimMainFrm::closeEvent(QCloseEvent *event)
{
    // Declining leaves the window open and the program running. The event must be ignored
    // explicitly for that, as Qt passes close events already accepted.
    if (!AskYesNo(exitQuestion())) {
        event->ignore();
        return;
    }
    event->accept();
    if (quitProgram)
        quitProgram();
}
